// Test entry: every test runs headless, with SDL told to need no display or sound card.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "support/temp_dir.h"

#if defined(__SANITIZE_THREAD__)
// The thread sanitizer's reports stop the run; what SDL's own locking hides from it is in the file.
#define THIMBLE_TSAN_OPTIONS "halt_on_error=1 second_deadlock_stack=1 suppressions=" THIMBLE_SOURCE_DIR "/tests/tsan.supp"
extern "C" const char* __tsan_default_options() { return THIMBLE_TSAN_OPTIONS; }
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_THREAD__)
    setenv("TSAN_OPTIONS", THIMBLE_TSAN_OPTIONS, 0);  // for the game binaries the tests start
#endif
    // The games the tests start keep their rasterised sprites in a folder of this run, never the user's.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("thimble_test_cache_" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(thimble::test::tempDirsEndWithTests());
    int result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(cache, error);
    return result;
}
