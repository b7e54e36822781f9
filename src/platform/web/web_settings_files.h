#pragma once
// The settings store's files in the page: a folder read back from IndexedDB before main()
// (pre.js). Each write changes the folder at once and then, in one IndexedDB transaction,
// reads the stored file again and stores the merge, so two tabs keep each other's keys.
#include "platform/settings_files.h"

namespace thimble {

class WebSettingsFiles : public SettingsFiles {
public:
    ReadResult read(const std::filesystem::path& file) override;
    std::string update(const std::filesystem::path& file, const Merge& merge, std::string& written) override;
    std::string setAside(const std::filesystem::path& file, const std::string& base, std::string& problem) override;
    void removeStrayTemporaries(const std::filesystem::path& file) override;
};

}  // namespace thimble
