#include "platform/sdl/sdl_backend.h"

#include <cstdlib>

namespace thimble {

SdlBackend makeSdlBackend(const std::filesystem::path& assets, bool offscreen) {
    SdlBackend b;
    b.audio = std::make_unique<SdlAudio>(assets / "sounds");
    b.renderer = std::make_unique<SdlRenderer>(assets / "sprites", offscreen);
    b.platform = std::make_unique<SdlPlatform>(*b.renderer, *b.audio);
    return b;
}

std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets) {
    return std::make_unique<SdlRenderer>(assets / "sprites", true);
}

bool displayAvailable() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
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
