// The tests' folders go with what is in them, even what a test locked away.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace thimble::test {
namespace {

namespace fs = std::filesystem;

TEST(TempDirTest, GoesWithItsContentsEvenWithoutPermissions) {
    fs::path kept;
    {
        TempDir dir;
        kept = dir.path();
        fs::create_directories(dir / "locked" / "deeper");
        std::ofstream(dir / "locked" / "deeper" / "file.txt") << "x";
        fs::permissions(dir / "locked", fs::perms::none);
        ASSERT_TRUE(fs::exists(kept));
    }
    EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace thimble::test
