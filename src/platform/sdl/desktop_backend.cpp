/*
 * Puts together the desktop's SDL backend from a sprite pool, an audio closing mode and a function
 * that builds the platform. The pool for PNG frames is made the same way but without a cache
 * folder.
 */
#include "platform/sdl/desktop_backend.h"

#include <cstdlib>

#include "platform/posix/xdg_data_folder.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/sprite_pool.h"

namespace thimble {

namespace {

// Where the game's sprites stay rasterised between runs.
std::filesystem::path spriteCacheFolder() {
    std::filesystem::path cache = xdgCacheFolder();
    // An empty folder is passed on as it is; appending to it would give the relative path
    // "sprites", under the working directory.
    return cache.empty() ? cache : cache / "sprites";
}

}  // namespace

SdlBackend makeDesktopBackend(const std::filesystem::path& assets, bool offscreen) {
    std::filesystem::path cache = spriteCacheFolder();
    SpriteDiskCache::prune(cache, kSpriteCacheCapBytes);
    return makeSdlBackend(assets, std::make_unique<SpritePool>(spritePoolThreads(), cache), offscreen,
                          SdlAudio::Closing::Behind,  // a quit does not wait for the device to drain
                          [](SdlRenderer& renderer, SdlAudio& audio) {
                              return std::make_unique<DesktopPlatform>(renderer, audio);
                          });
}

std::unique_ptr<SpriteMaker> makeDesktopPngSpriteMaker() {
    return std::make_unique<SpritePool>(spritePoolThreads(), std::filesystem::path{});
}

bool displayAvailable() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;  // other systems always have a screen
#endif
}

}  // namespace thimble
