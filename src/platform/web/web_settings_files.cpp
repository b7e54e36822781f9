/*
 * Keeps settings files in the page's in-memory folder and mirrors each change to the stored copy
 * through functions that pre.js provides. `update` merges and writes the local file, then parks
 * the merge under a number and starts a transaction. That transaction calls back into
 * `thimble_settings_merge` with the stored content, and `thimble_settings_merge_done` drops the
 * parked merge.
 */
#include "platform/web/web_settings_files.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace thimble {

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

// The merges whose IndexedDB transaction has not finished yet, by the number pre.js holds.
std::map<int, SettingsFiles::Merge>& mergesInFlight() {
    static std::map<int, SettingsFiles::Merge> merges;
    return merges;
}

// The page's side of the stored folder (pre.js).
EM_JS(void, storeMerged, (const char* file, int id), { Module['thimbleMerge'](UTF8ToString(file), id); });
EM_JS(void, moveStored, (const char* from, const char* to), { Module['thimbleMove'](UTF8ToString(from), UTF8ToString(to)); });
EM_JS(void, removeStored, (const char* file), { Module['thimbleRemove'](UTF8ToString(file)); });

}  // namespace

}  // namespace thimble

// Called by pre.js inside the transaction with the stored file (status: 0 missing, 1 read,
// 2 unusable): the content to store in its place.
extern "C" EMSCRIPTEN_KEEPALIVE const char* thimble_settings_merge(int id, int status, const char* stored) {
    using Status = thimble::SettingsFiles::ReadResult::Status;
    // Static because the returned pointer must outlive the call; the next merge overwrites it, so
    // the caller has to copy the text before then.
    static std::string merged;
    const auto found = thimble::mergesInFlight().find(id);
    // A null result means no merge is parked under this number, which is different from an empty
    // text to store.
    if (found == thimble::mergesInFlight().end()) return nullptr;
    thimble::SettingsFiles::ReadResult current;
    current.status = status == 0 ? Status::Missing : status == 1 ? Status::Read : Status::Unreadable;
    // `stored` must point to a string whatever the status, since a std::string cannot be assigned
    // from null.
    current.text = stored;
    merged = found->second(current);
    return merged.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void thimble_settings_merge_done(int id) { thimble::mergesInFlight().erase(id); }

namespace thimble {

SettingsFiles::ReadResult WebSettingsFiles::read(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file is told apart from an unusable one, so the merge can treat a first start
    // differently from a failed read.
    if (!std::filesystem::exists(status)) return {ReadResult::Status::Missing, {}};
    if (!std::filesystem::is_regular_file(status)) return {ReadResult::Status::Unreadable, "it is not a regular file"};
    std::ifstream in(file, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) return {ReadResult::Status::Unreadable, "it could not be read"};
    return {ReadResult::Status::Read, std::move(content)};
}

// `merge` runs here and again later on a kept copy, so it must not refer to anything that ends
// with this call. Returns an empty string on success, else the problem; `written` holds the merged
// text even when saving it fails.
std::string WebSettingsFiles::update(const std::filesystem::path& file, const Merge& merge, std::string& written) {
    // This tab's copy first, so the game goes on at once; then the stored one, merged again
    // with what other tabs stored since this one started.
    written = merge(read(file));
    const std::string& content = written;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "creating the folder " + file.parent_path().string() + ": " + error.message();
    // Written beside the target and renamed over it, so a failed write leaves the previous file
    // whole. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = file.string() + kTemporarySuffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return "writing " + temporary.string();
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // A separate code, so the cleanup does not overwrite the rename's error that is reported
        // below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "replacing the file: " + error.message();
    }
    static int nextId = 0;
    const int id = ++nextId;
    // Parked before the transaction starts, because the callback looks the merge up by this
    // number.
    mergesInFlight().emplace(id, merge);
    storeMerged(file.c_str(), id);
    return {};
}

std::string WebSettingsFiles::setAside(const std::filesystem::path& file, const std::string& base,
                                       std::string& problem) {
    constexpr int kAttempts = 1000;
    std::error_code error;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Tries `base`, then `base-1` up to `base-999`, and takes the first free name.
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (error) break;
        // The stored copy follows only after the local rename has succeeded, so the two keep
        // matching names.
        moveStored(file.c_str(), aside.c_str());
        return aside;
    }
    // With no error set, the loop ran out of names.
    problem = error ? error.message() : "every name for it is taken";
    return {};
}

// Clears a temporary left by an interrupted `update`, locally and in the stored folder; a missing
// one is no error for the local removal.
void WebSettingsFiles::removeStrayTemporaries(const std::filesystem::path& file) {
    const std::string temporary = file.string() + kTemporarySuffix;
    std::error_code error;
    std::filesystem::remove(temporary, error);
    removeStored(temporary.c_str());
}

}  // namespace thimble
