/*
 * Opens a path once, keeps the descriptor only if it is a regular file, and serves sequential
 * reads from it until destruction.
 */
#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace thimble {

RegularFile::RegularFile(const std::filesystem::path& file) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before fstat can
    // reject it.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = std::uint64_t(st.st_size);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::read(void* into, std::size_t bytes) {
    auto* at = static_cast<char*>(into);
    while (fd_ >= 0 && bytes > 0) {
        ssize_t got = ::read(fd_, at, bytes);
        if (got < 0 && errno == EINTR) continue;
        // End of file before all bytes arrived counts as failure, with `into` partly filled.
        if (got <= 0) return false;
        at += got;
        bytes -= std::size_t(got);
    }
    return fd_ >= 0;
}

void RegularFile::touch() {
    // Null times set both access and modification time to now.
    if (fd_ >= 0) ::futimens(fd_, nullptr);
}

}  // namespace thimble
