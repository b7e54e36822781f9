#include "platform/settings_store.h"

#include "platform/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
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
constexpr std::string_view kTemporaryInfix = ".tmp.";

bool needsEscape(unsigned char c) { return c == '%' || c == '=' || c < 0x20 || c == 0x7F; }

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
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return where + " has no '='";
        const std::optional<std::string> key = unescapeKey(line.substr(0, equals));
        if (!key) return where + " has a badly written key";
        const std::string_view number = line.substr(equals + 1);
        int value = 0;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error == std::errc::result_out_of_range) return where + " has a value out of range";
        if (error != std::errc() || rest != number.data() + number.size()) {
            return where + " has a value that is not an integer";
        }
        if (!values.emplace(*key, value).second) return where + " repeats a key";
    }
    return {};
}

std::string errnoText(int error) { return std::strerror(error); }

bool readAll(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, std::size_t(got));
    }
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(put));
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A rename or a new entry is durable only once its folder is synced too.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Creates the missing folders of `folder`, each readable only by the user.
bool makeFolders(const std::filesystem::path& folder, std::string& problem) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makeFolders(parent, problem)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int failure = errno;
        if (!(failure == EEXIST && std::filesystem::is_directory(folder, error))) {
            problem = "creating the folder " + folder.string() + ": " + errnoText(failure);
            return false;
        }
    }
    syncFolder(parent.empty() ? std::filesystem::path(".") : parent);
    return true;
}

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    load();
}

int SettingsStore::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::load() {
    // Non-blocking so that a FIFO in place of the file cannot hang the game.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            removeStrayTemporaries();
        } else {
            keepInMemory(errnoText(errno));
        }
        return;
    }
    struct stat status {};
    std::string content;
    std::string unreadable;
    if (::fstat(fd, &status) != 0) {
        unreadable = errnoText(errno);
    } else if (!S_ISREG(status.st_mode)) {
        unreadable = "it is not a regular file";
    } else if (!readAll(fd, content)) {
        unreadable = errnoText(errno);
    }
    ::close(fd);
    if (!unreadable.empty()) {
        keepInMemory(unreadable);
        return;
    }
    const std::string problem = parseSettings(content, values_);
    if (!problem.empty()) {
        values_.clear();
        setAside(problem);
    }
    removeStrayTemporaries();
}

void SettingsStore::keepInMemory(const std::string& reason) {
    writable_ = false;
    log_.error("Settings file " + file_.string() + " cannot be read (" + reason +
               "); settings are kept in memory for this run");
}

void SettingsStore::setAside(const std::string& problem) {
    // link() refuses an existing name, so an earlier set-aside file is never replaced.
    const std::string base = file_.string() + ".damaged-" + utcTimestamp();
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (::link(file_.c_str(), aside.c_str()) == 0) {
            ::unlink(file_.c_str());
            syncFolder(folderOf(file_));
            log_.error("Settings file " + file_.string() + " was damaged (" + problem + ") and was set aside as " +
                       aside);
            return;
        }
        if (errno != EEXIST) break;
    }
    const std::string reason = errnoText(errno);
    writable_ = false;
    log_.error("Settings file " + file_.string() + " was damaged (" + problem + ") and could not be set aside (" +
               reason + "); settings are kept in memory for this run");
}

void SettingsStore::removeStrayTemporaries() {
    // A temporary file whose writer is gone is left over from a crash mid-write.
    const std::string prefix = file_.filename().string() + std::string(kTemporaryInfix);
    std::error_code error;
    // Stepped with an error code: a range-for would throw if the folder changes under it.
    for (std::filesystem::directory_iterator entry(folderOf(file_), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t writer = 0;
        const auto [rest, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        if (parsed != std::errc() || rest != digits.data() + digits.size() || writer <= 0) continue;
        if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

void SettingsStore::save() {
    if (!writable_) return;
    const std::string problem = writeFile();
    if (problem.empty()) {
        saveFailing_ = false;
        return;
    }
    // One error per run of failures: a full disk would otherwise log on every change.
    if (!saveFailing_) {
        log_.error("Settings file " + file_.string() + " could not be written (" + problem +
                   "); changes are kept in memory");
    }
    saveFailing_ = true;
}

std::string SettingsStore::writeFile() const {
    const std::filesystem::path folder = folderOf(file_);
    std::string problem;
    if (!makeFolders(folder, problem)) return problem;

    std::string content = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) content += escapeKey(key) + "=" + std::to_string(value) + "\n";

    // Written beside the file and renamed over it, so a crash leaves either the old or the new file.
    const std::string temporary = file_.string() + std::string(kTemporaryInfix) + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string reason = errnoText(errno);
        return "creating " + temporary + ": " + reason;
    }
    bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return "writing " + temporary + ": " + errnoText(error);
    }
    if (::rename(temporary.c_str(), file_.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return "replacing the file: " + errnoText(error);
    }
    if (!syncFolder(folder)) {
        const std::string reason = errnoText(errno);
        return "syncing the folder " + folder.string() + ": " + reason;
    }
    return {};
}

}  // namespace thimble
