/*
 * Resolves a path named in a script to a file inside that script's folder. The wording of the path
 * is judged first, then links are followed on disk and the result is compared with the folder.
 * `out` is written only on success.
 */
#include "platform/script_paths.h"

#include <algorithm>
#include <system_error>

namespace thimble {

std::filesystem::path scriptFolder(const std::filesystem::path& script) {
    return script.has_parent_path() ? script.parent_path() : std::filesystem::path(".");
}

std::string pathInScriptFolder(const std::filesystem::path& folder, const std::string& given,
                               std::filesystem::path& out) {
    if (given.empty()) return "an empty path names no file";
    const std::filesystem::path path(given);
    // Joining a rooted path with `/` would discard the folder on its left, so it is refused before
    // the join.
    if (path.has_root_path()) return given + " is not in the script's folder: give a path from that folder";
    if (std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
        return given + " leaves the script's folder (\"..\")";
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) return "the script's folder " + folder.string() + " cannot be read: " + error.message();
    // Every link on the way is followed, so one that leads outside shows in what remains.
    const std::filesystem::path target = std::filesystem::weakly_canonical(root / path, error);
    if (error) return given + " cannot be followed: " + error.message();
    // Compared part by part, not as text: /a/scripts-old is not inside /a/scripts, though the
    // strings share a beginning.
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootEnd != root.end()) return given + " leads out of the script's folder through a symbolic link";
    out = target;
    return "";
}

}  // namespace thimble
