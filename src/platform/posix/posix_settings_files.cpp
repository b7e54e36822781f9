#include "platform/posix/posix_settings_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

namespace thimble {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp.";
constexpr std::string_view kLockSuffix = ".lock";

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

// write() may take only part of the data, so what it took is cut off the front and the rest is
// tried again.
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
    // Works from the top down: for a/b/c with only a present, a/b is made before c.
    if (!parent.empty() && parent != folder && !makeFolders(parent, problem)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int failure = errno;
        // Another process may have made the folder since the check above; that counts as success
        // only if the name is a directory.
        if (!(failure == EEXIST && std::filesystem::is_directory(folder, error))) {
            problem = "creating the folder " + folder.string() + ": " + errnoText(failure);
            return false;
        }
    }
    syncFolder(parent.empty() ? std::filesystem::path(".") : parent);
    return true;
}

// Written beside the file and renamed over it, so a crash leaves either the old or the new file.
std::string replaceFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                        const std::string& content) {
    const std::string temporary = file.string() + std::string(kTemporaryInfix) + std::to_string(::getpid());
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
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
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

}  // namespace

SettingsFiles::ReadResult PosixSettingsFiles::read(const std::filesystem::path& file) {
    // Non-blocking so that a FIFO in place of the file cannot hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as Missing. After a permission error, say, the file may well exist,
        // so it is Unreadable.
        if (errno == ENOENT) return {ReadResult::Status::Missing, {}};
        return {ReadResult::Status::Unreadable, errnoText(errno)};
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
    if (!unreadable.empty()) return {ReadResult::Status::Unreadable, unreadable};
    return {ReadResult::Status::Read, std::move(content)};
}

std::string PosixSettingsFiles::setAside(const std::filesystem::path& file, const std::string& base,
                                         std::string& problem) {
    // link() refuses an existing name, so an earlier set-aside file is never replaced.
    constexpr int kAttempts = 1000;
    // Tries base, then base-1 and so on up to base-999. Only a name already taken is worth another
    // try; other errors end the loop.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // Between link() and unlink() the file has both names, so stopping there loses nothing.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            syncFolder(folderOf(file));
            return aside;
        }
        if (errno != EEXIST) break;
    }
    problem = errnoText(errno);
    return {};
}

void PosixSettingsFiles::removeStrayTemporaries(const std::filesystem::path& file) {
    // A temporary file whose writer is gone is left over from a crash mid-write.
    const std::string prefix = file.filename().string() + std::string(kTemporaryInfix);
    std::error_code error;
    // Stepped with an error code: a range-for would throw if the folder changes under it.
    for (std::filesystem::directory_iterator entry(folderOf(file), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t writer = 0;
        const auto [rest, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        // The rest of the name must be one positive number: "12x" is skipped, and zero or a
        // negative would make kill() ask about process groups.
        if (parsed != std::errc() || rest != digits.data() + digits.size() || writer <= 0) continue;
        // Signal 0 only asks whether the process exists. EPERM means it does, under another user,
        // so just ESRCH marks the file as left over.
        if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

std::string PosixSettingsFiles::update(const std::filesystem::path& file, const Merge& merge, std::string& written) {
    const std::filesystem::path folder = folderOf(file);
    std::string problem;
    if (!makeFolders(folder, problem)) return problem;
    // An advisory lock beside the file: another game between our read and our rename would
    // otherwise lose what it stored meanwhile. It ends with the descriptor, even in a crash.
    const std::string lockName = file.string() + std::string(kLockSuffix);
    const int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        const std::string reason = errnoText(errno);
        return "opening the lock " + lockName + ": " + reason;
    }
    int locked;
    while ((locked = ::flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const std::string reason = errnoText(errno);
        ::close(lock);
        return "locking " + lockName + ": " + reason;
    }
    written = merge(read(file));
    problem = replaceFile(file, folder, written);
    ::close(lock);
    return problem;
}

}  // namespace thimble
