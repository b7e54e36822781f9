#pragma once
// The file operations the settings store needs, supplied by a backend: the desktop writes
// through POSIX calls, the browser through its IndexedDB-backed folder.
#include <filesystem>
#include <functional>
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
    // What a writer makes of the file as it stands now: the new content. It may be called
    // more than once, so it depends on nothing but its argument and what it holds.
    using Merge = std::function<std::string(const ReadResult& current)>;
    // Reads `file` again and replaces it, atomically and durably, with what `merge` makes of
    // it, making its folders as needed; other games writing the same file wait meanwhile.
    // What went wrong, or "" once it is done; `written` is the content this game now sees.
    virtual std::string update(const std::filesystem::path& file, const Merge& merge, std::string& written) = 0;
    // Moves a damaged `file` to `base` (or base-1, base-2, ...), never over an existing file;
    // the name it now has, or "" with `problem` saying why it stayed.
    virtual std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) = 0;
    // Removes the temporary files that a writer which died left beside `file`.
    virtual void removeStrayTemporaries(const std::filesystem::path& file) = 0;
};

}  // namespace thimble
