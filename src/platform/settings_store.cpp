/*
 * Keeps integer settings in memory and writes them through to a text file that other games may
 * write too. The constructor loads the file; each setter updates the values, notes the change and
 * calls save(), which merges the noted changes into the file as it stands at that moment. What was
 * written is then parsed back as the new values. A file that cannot be read, or a damaged one that
 * cannot be moved away, turns writing off for the run.
 */
#include "platform/settings_store.h"

#include "platform/log.h"
#include "platform/settings_files.h"

#include <charconv>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>

// The file is text, one entry per line, each line ending in '\n':
//   thimble-settings 1
//   <key>=<value>
// <value> is a decimal int with an optional leading '-'. In <key>, '%', '=' and the control
// bytes (below 0x20, and 0x7F) are written as %XX with two hex digits, so every key survives
// the round trip. Anything else counts as damage.

namespace thimble {

namespace {

constexpr std::string_view kHeader = "thimble-settings 1";

bool needsEscape(unsigned char c) { return c == '%' || c == '=' || c < 0x20 || c == 0x7F; }

// Keeps '=' and line breaks out of the written key: "a=b" becomes "a%3Db".
std::string escapeKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A raw character that escapeKey() would have escaped is refused, as is a '%' without two hex
// digits after it.
std::optional<std::string> unescapeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c != '%') {
            if (needsEscape(c)) return std::nullopt;
            out += char(c);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// Reads `content` into `values`; returns what is wrong with it, or "" when it is sound.
std::string parseSettings(std::string_view content, std::map<std::string, int>& values) {
    if (content.empty()) return "the file is empty";
    // This also guarantees that find() below meets a line break for each line, so `end` is never
    // npos.
    if (content.back() != '\n') return "the last line is cut off";
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\n', start);
        const std::string_view line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        if (lineNumber == 1) {
            if (line != kHeader) return "the first line is not \"" + std::string(kHeader) + "\"";
            continue;
        }
        // The first '=' is the separator because those in a key are escaped: "a%3Db=5" is the key
        // "a=b" with value 5.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return where + " has no '='";
        const std::optional<std::string> key = unescapeKey(line.substr(0, equals));
        if (!key) return where + " has a badly written key";
        const std::string_view number = line.substr(equals + 1);
        int value = 0;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error == std::errc::result_out_of_range) return where + " has a value out of range";
        // from_chars() takes no leading '+' or space and stops at the first character that is not
        // a digit, so "+5", "12x" and an empty value all end here.
        if (error != std::errc() || rest != number.data() + number.size()) {
            return where + " has a value that is not an integer";
        }
        // Compared after unescaping, so "a" and "%61" count as the same key.
        if (!values.emplace(*key, value).second) return where + " repeats a key";
    }
    return {};
}

std::string serialise(const std::map<std::string, int>& values) {
    std::string content = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) content += escapeKey(key) + "=" + std::to_string(value) + "\n";
    return content;
}

using Changes = std::map<std::string, std::optional<int>>;

// The file as it stands with this game's changes on top. A file that cannot be used starts
// from what this game holds, which is what it would have written alone.
std::string merged(const SettingsFiles::ReadResult& current, const std::map<std::string, int>& own,
                   const Changes& changes) {
    // With a=1 and b=2 loaded, b then set to 5 here and a=3 stored by another game meanwhile, the
    // result is a=3 and b=5.
    std::map<std::string, int> values;
    if (current.status != SettingsFiles::ReadResult::Status::Read || !parseSettings(current.text, values).empty()) {
        values = own;
    }
    for (const auto& [key, value] : changes) {
        if (value) values[key] = *value;
        else values.erase(key);
    }
    return serialise(values);
}

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", std::gmtime(&now));
    return text;
}

}  // namespace

std::string settingsProblem(std::string_view content) {
    std::map<std::string, int> values;
    return parseSettings(content, values);
}

SettingsStore::SettingsStore(std::filesystem::path file, SettingsFiles& files, Log& log)
    : file_(std::move(file)), files_(files), log_(log) {
    load();
}

// A missing key reads as 0, the same as a stored 0; HasKey() tells them apart.
int SettingsStore::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    // The change is kept until a save succeeds, so one that fails is written with the next.
    changes_[key] = value;
    save();
}

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // An empty optional records the removal; without it the merge would bring the key back from
    // the file.
    changes_[key] = std::nullopt;
    save();
}

void SettingsStore::SetInts(const std::map<std::string, int>& stored, const std::vector<std::string>& removed) {
    // Removals come first, so a key in both arguments ends up stored. One save() covers the whole
    // batch.
    for (const std::string& key : removed) {
        values_.erase(key);
        changes_[key] = std::nullopt;
    }
    for (const auto& [key, value] : stored) {
        values_[key] = value;
        changes_[key] = value;
    }
    save();
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// A missing file is no error: the store starts empty and the first save() makes the file.
void SettingsStore::load() {
    SettingsFiles::ReadResult read = files_.read(file_);
    if (read.status == SettingsFiles::ReadResult::Status::Unreadable) {
        keepInMemory(read.text);
        return;
    }
    if (read.status == SettingsFiles::ReadResult::Status::Read) {
        const std::string problem = parseSettings(read.text, values_);
        if (!problem.empty()) {
            // The parse may have taken in entries before it met the damage.
            values_.clear();
            setAside(problem);
        }
    }
    files_.removeStrayTemporaries(file_);
}

void SettingsStore::keepInMemory(const std::string& reason) {
    // save() returns early from now on, so the store does not overwrite a file it could not read.
    writable_ = false;
    log_.error("Settings file " + file_.string() + " cannot be read (" + reason +
               "); settings are kept in memory for this run");
}

void SettingsStore::setAside(const std::string& problem) {
    std::string reason;
    const std::string aside = files_.setAside(file_, file_.string() + ".damaged-" + utcTimestamp(), reason);
    if (!aside.empty()) {
        // Writing stays on here: the damaged content has its new name, and the next save() starts
        // a new file.
        log_.error("Settings file " + file_.string() + " was damaged (" + problem + ") and was set aside as " + aside);
        return;
    }
    writable_ = false;
    log_.error("Settings file " + file_.string() + " was damaged (" + problem + ") and could not be set aside (" +
               reason + "); settings are kept in memory for this run");
}

void SettingsStore::save() {
    if (!writable_) return;
    std::string written;
    // The merge works on copies of the values and changes, so each call by update() gives the same
    // result for the same file content.
    const std::string problem = files_.update(
        file_, [own = values_, changes = changes_](const SettingsFiles::ReadResult& current) {
            return merged(current, own, changes);
        },
        written);
    if (problem.empty()) {
        // What the other games stored meanwhile is now this game's too.
        std::map<std::string, int> now;
        if (parseSettings(written, now).empty()) values_ = std::move(now);
        // These are in the file now; keeping them would overwrite later changes by other games at
        // the next save.
        changes_.clear();
        saveFailing_ = false;
        return;
    }
    // One error per run of failures: a full disk would otherwise log on every change.
    if (!saveFailing_) {
        log_.error("Settings file " + file_.string() + " could not be written (" + problem +
                   "); changes are kept in memory");
    }
    // Reset by the next success, so a later run of failures is logged again.
    saveFailing_ = true;
}

}  // namespace thimble
