#pragma once
// The settings store's files on a POSIX system: written to a temporary file beside the real
// one, flushed, renamed over it and the folder flushed, so a crash leaves the old file or the new;
// each write holds an flock on FILE.lock, so games sharing the file take turns.
#include "platform/settings_files.h"

namespace thimble {

class PosixSettingsFiles : public SettingsFiles {
public:
    ReadResult read(const std::filesystem::path& file) override;
    std::string update(const std::filesystem::path& file, const Merge& merge, std::string& written) override;
    std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) override;
    void removeStrayTemporaries(const std::filesystem::path& file) override;
};

}  // namespace thimble
