#include "platform/sdl/desktop_backend.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/posix/xdg_data_folder.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/sprite_pool.h"

namespace thimble {

namespace {

// Where the game's sprites stay rasterised between runs.
std::filesystem::path spriteCacheFolder() {
    std::filesystem::path cache = xdgCacheFolder();
    return cache.empty() ? cache : cache / "sprites";
}

}  // namespace

SdlBackend makeDesktopBackend(const std::filesystem::path& assets, bool offscreen) {
    SdlBackend b;
    std::filesystem::path cache = spriteCacheFolder();
    SpriteDiskCache::prune(cache, kSpriteCacheCapBytes);
    try {
        b.renderer = std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts",
                                                   std::make_unique<SpritePool>(spritePoolThreads(), cache), offscreen);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return b;
    }
    b.audio = std::make_unique<SdlAudio>(assets / "sounds");
    b.platform = std::make_unique<DesktopPlatform>(*b.renderer, *b.audio);
    return b;
}

std::unique_ptr<SpriteMaker> makeDesktopPngSpriteMaker() {
    return std::make_unique<SpritePool>(spritePoolThreads(), std::filesystem::path{});
}

bool displayAvailable() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;  // other systems always have a screen
#endif
}

}  // namespace thimble
