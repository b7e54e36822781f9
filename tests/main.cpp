// Test entry: every test runs headless, with SDL told to need no display or sound card.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The games the tests start keep their rasterised sprites in a folder of this run, never the user's.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("thimble_test_cache_" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(cache, error);
    return result;
}
