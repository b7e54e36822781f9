#include "support/temp_dir.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace thimble::test {
namespace {
std::mutex heldLock;
std::vector<TempDir>& held() {
    static std::vector<TempDir> dirs;
    return dirs;
}

class EndWithTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        std::vector<TempDir> ending;
        std::lock_guard lock(heldLock);
        ending.swap(held());
    }
};
}  // namespace

// A name some other run left behind (a reused process id, another user) is passed over, never reused.
TempDir::TempDir() {
    static std::atomic<int> n{0};
    const std::string stem = "thimble-test-" + std::to_string(getpid()) + "-";
    do path_ = std::filesystem::temp_directory_path() / (stem + std::to_string(n++));
    while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // A test may have taken permissions away; give them back so the folder can go.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path freshTempDir() {
    TempDir dir;
    std::filesystem::path path = dir.path();
    std::lock_guard lock(heldLock);
    held().push_back(std::move(dir));
    return path;
}

testing::TestEventListener* tempDirsEndWithTests() { return new EndWithTest; }

}  // namespace thimble::test
