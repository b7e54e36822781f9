#pragma once
// Files a script names (its dump, screenshot and play lines, its options line) live in the
// script's own folder, so a shared script can neither read nor overwrite anything else.
#include <filesystem>
#include <string>

namespace thimble {

// The folder `script` sits in ("." for a bare file name).
std::filesystem::path scriptFolder(const std::filesystem::path& script);

// `given` taken from `folder`: what is wrong with it (an absolute path, a "..", a symbolic
// link that leads outside), or "" with `out` set to the file inside the folder.
std::string pathInScriptFolder(const std::filesystem::path& folder, const std::string& given,
                               std::filesystem::path& out);

}  // namespace thimble
