#pragma once
// A file opened for reading only when it is a regular file: a FIFO, a device, a folder or a
// symbolic link in its place is refused without blocking, and the size is the file's own.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace thimble {

class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& file);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }  // when opened
    bool read(void* into, std::size_t bytes);     // exactly that many bytes, else false
    void touch();                                 // its modification time becomes now

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace thimble
