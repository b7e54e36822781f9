#pragma once
// The settings store's files on a POSIX system: written to a temporary file beside the real
// one, flushed, renamed over it and the folder flushed, so a crash leaves the old file or the new.
#include "platform/settings_files.h"

namespace thimble {

class PosixSettingsFiles : public SettingsFiles {
public:
    ReadResult read(const std::filesystem::path& file) override;
    std::string replace(const std::filesystem::path& file, const std::string& content) override;
    std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) override;
    void removeStrayTemporaries(const std::filesystem::path& file) override;
};

}  // namespace thimble
