#pragma once
// A fresh settings file in a folder of its own under the system's temporary folder, so a
// headless run never reads or writes the player's settings; removed with the object.
#include <filesystem>
#include <string>

namespace thimble {

class TemporarySettings {
public:
    TemporarySettings();  // empty file() when no folder could be made
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;
    const std::filesystem::path& file() const { return file_; }
    bool startWith(const std::string& settings);  // writes them in; false if it cannot

private:
    std::filesystem::path folder_, file_;
};

}  // namespace thimble
