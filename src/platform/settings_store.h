#pragma once
// Integer settings kept across runs in one file of the user's data folder.
// Every store is durable at once and atomic, so a crash never loses an earlier key; each write
// reads the file again and merges this game's changes into it, so two games sharing the file
// keep each other's keys (the last writer of a key wins).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thimble {

class Log;
class SettingsFiles;

// Where the settings live unless a file is given: settings.txt in the user's data folder.
inline std::filesystem::path defaultSettingsFile(const std::filesystem::path& userDataFolder) {
    return userDataFolder / "settings.txt";
}

// What is wrong with a settings file's text, or "" when it is sound.
std::string settingsProblem(std::string_view content);

class SettingsStore {
public:
    // Opens (or starts) the store kept in `file`. A damaged file is set aside and logged;
    // a file that exists but cannot be read makes the store read-only for this run.
    SettingsStore(std::filesystem::path file, SettingsFiles& files, Log& log);

    int GetInt(const std::string& key) const;              // 0 when the key is absent
    void SetInt(const std::string& key, int value);        // stores and writes through at once
    // Stores `stored` and removes `removed` in one write, so a record of several keys is
    // never left half written.
    void SetInts(const std::map<std::string, int>& stored, const std::vector<std::string>& removed = {});
    bool HasKey(const std::string& key) const;             // the key exists
    void DeleteKey(const std::string& key);                // removes it, also from the file at once
    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save();
    void keepInMemory(const std::string& reason);       // never overwrite a file we could not read
    void setAside(const std::string& problem);          // move a damaged file out of the way

    std::filesystem::path file_;
    SettingsFiles& files_;
    Log& log_;
    std::map<std::string, int> values_;
    std::map<std::string, std::optional<int>> changes_;  // stored or removed since the last write
    bool writable_ = true;
    bool saveFailing_ = false;  // the last write failed and was logged
};

}  // namespace thimble
