/*
 * Reads and changes settings files through std::filesystem, and has the page store the folder
 * after a successful replace or setAside. New content goes to a temporary neighbour first and is
 * then renamed over the target, so a failed write leaves the old file as it was. Failures come
 * back as a status or a text; from replace, an empty string means success.
 */
#include "platform/web/web_settings_files.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace thimble {

namespace {

constexpr const char* kTemporarySuffix = ".tmp";

// Starts writing the folder to IndexedDB (the page queues one more write if one is running).
void flushToIndexedDb() {
    EM_ASM({ Module['thimbleFlush'](); });
}

}  // namespace

SettingsFiles::ReadResult WebSettingsFiles::read(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return {ReadResult::Status::Missing, {}};
    if (!std::filesystem::is_regular_file(status)) return {ReadResult::Status::Unreadable, "it is not a regular file"};
    std::ifstream in(file, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) return {ReadResult::Status::Unreadable, "it could not be read"};
    return {ReadResult::Status::Read, std::move(content)};
}

std::string WebSettingsFiles::replace(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "creating the folder " + file.parent_path().string() + ": " + error.message();
    const std::filesystem::path temporary = file.string() + kTemporarySuffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // Pushes buffered bytes out now, so that a failed write shows in the stream's state before
        // the rename.
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return "writing " + temporary.string();
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // A separate code keeps the rename's error intact for the message below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "replacing the file: " + error.message();
    }
    flushToIndexedDb();
    return {};
}

std::string WebSettingsFiles::setAside(const std::filesystem::path& file, const std::string& base,
                                       std::string& problem) {
    constexpr int kAttempts = 1000;
    std::error_code error;
    // Tries `base`, then `base-1` up to `base-999`, and takes the first free name; a failed rename
    // ends the search at once.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (error) break;
        flushToIndexedDb();
        return aside;
    }
    // Finding a name taken leaves `error` clear, so a code still set here explains the failure.
    problem = error ? error.message() : "every name for it is taken";
    return {};
}

void WebSettingsFiles::removeStrayTemporaries(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file.string() + kTemporarySuffix, error);
}

}  // namespace thimble
