/*
 * Builds the renderer, sound and platform objects for a page or a desktop, chosen at compile time.
 * The renderer comes first because its failure is the one handled here: a runtime_error is printed
 * and the caller gets empty pointers, which it must check. The platform comes last, as it is given
 * the other two by reference.
 */
#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#else
#include "platform/posix/xdg_data_folder.h"
#include "platform/sdl/desktop_platform.h"
#endif

namespace thimble {

namespace {

// Where the game's sprites stay rasterised between runs; a page keeps none (its files are
// in memory, and it has one thread to read them with).
std::filesystem::path spriteCacheFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    std::filesystem::path cache = xdgCacheFolder();
    // An empty folder is passed on as it is: appending to it would give the relative path
    // "sprites", under the working folder.
    return cache.empty() ? cache : cache / "sprites";
#endif
}

}  // namespace

SdlBackend makeSdlBackend(const std::filesystem::path& assets, bool offscreen) {
    SdlBackend b;
    try {
        b.renderer = std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", offscreen, Vec2{1200, 800},
                                                   spriteCacheFolder());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return b;
    }
    // No sound device opens here; SdlAudio does that at the first play.
    b.audio = std::make_unique<SdlAudio>(assets / "sounds");
#ifdef __EMSCRIPTEN__
    b.platform = std::make_unique<WebPlatform>(*b.renderer, *b.audio);
#else
    b.platform = std::make_unique<DesktopPlatform>(*b.renderer, *b.audio);
#endif
    return b;
}

std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets) {
    try {
        return std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", true);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return nullptr;
    }
}

bool displayAvailable() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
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
