#pragma once
// The file operations the settings store needs, supplied by a backend: the desktop writes
// through POSIX calls, the browser through its IndexedDB-backed folder.
#include <filesystem>
#include <string>

namespace thimble {

class SettingsFiles {
public:
    struct ReadResult {
        enum class Status { Read, Missing, Unreadable } status = Status::Missing;
        std::string text;  // the content when read, else why it could not be
    };

    virtual ~SettingsFiles() = default;
    // The whole of `file`; anything but a regular file is unreadable.
    virtual ReadResult read(const std::filesystem::path& file) = 0;
    // Replaces `file` with `content` atomically and durably, making its folders as needed;
    // what went wrong, or "" once it is done.
    virtual std::string replace(const std::filesystem::path& file, const std::string& content) = 0;
    // Moves a damaged `file` to `base` (or base-1, base-2, ...), never over an existing file;
    // the name it now has, or "" with `problem` saying why it stayed.
    virtual std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) = 0;
    // Removes the temporary files that a writer which died left beside `file`.
    virtual void removeStrayTemporaries(const std::filesystem::path& file) = 0;
};

}  // namespace thimble
