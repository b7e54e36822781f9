#pragma once
// Integer settings kept across runs in one file of the user's data folder.
// Every store is durable at once and atomic, so a crash never loses an earlier key.
#include <filesystem>
#include <map>
#include <string>

namespace thimble {

class Log;

class SettingsStore {
public:
    // Opens (or starts) the store kept in `file`. A damaged file is set aside and logged;
    // a file that exists but cannot be read makes the store read-only for this run.
    SettingsStore(std::filesystem::path file, Log& log);

    int GetInt(const std::string& key) const;              // 0 when the key is absent
    void SetInt(const std::string& key, int value);        // stores and writes through at once
    bool HasKey(const std::string& key) const;             // the key exists
    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save();
    std::string writeFile() const;                      // what went wrong, or "" once durable
    void keepInMemory(const std::string& reason);       // never overwrite a file we could not read
    void setAside(const std::string& problem);          // move a damaged file out of the way
    void removeStrayTemporaries();                      // left behind by a writer that died

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int> values_;
    bool writable_ = true;
    bool saveFailing_ = false;  // the last write failed and was logged
};

}  // namespace thimble
