#pragma once
// Folders the tests make, gone when the test that made them ends.
#include <filesystem>

namespace testing { class TestEventListener; }

namespace thimble::test {

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir&& o) noexcept : path_(std::move(o.path_)) { o.path_.clear(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

// A new empty folder for one test, held by a TempDir that the running test's end removes.
std::filesystem::path freshTempDir();

// Installed once by the test entry: ends the folders of each test as it ends.
testing::TestEventListener* tempDirsEndWithTests();

}  // namespace thimble::test
