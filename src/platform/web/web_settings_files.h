#pragma once
// The settings store's files in the page: a folder that pre.js keeps in IndexedDB. Every
// change is written there at once; a tab has no other writer, so a rename is atomic enough.
#include "platform/settings_files.h"

namespace thimble {

class WebSettingsFiles : public SettingsFiles {
public:
    ReadResult read(const std::filesystem::path& file) override;
    std::string replace(const std::filesystem::path& file, const std::string& content) override;
    std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) override;
    void removeStrayTemporaries(const std::filesystem::path& file) override;
};

}  // namespace thimble
