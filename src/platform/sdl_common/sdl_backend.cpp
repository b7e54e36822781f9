/*
 * Builds the SDL renderer, audio and platform objects in the order they depend on each other, and
 * turns a renderer's runtime_error into a message on stderr and an empty result.
 */
#include "platform/sdl_common/sdl_backend.h"

#include <cstdio>
#include <stdexcept>


namespace thimble {

SdlBackend makeSdlBackend(const std::filesystem::path& assets, std::unique_ptr<SpriteMaker> maker, bool offscreen,
                          SdlAudio::Closing closing, const PlatformMaker& platform) {
    SdlBackend b;
    try {
        b.renderer = std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", std::move(maker), offscreen);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return b;
    }
    b.audio = std::make_unique<SdlAudio>(assets / "sounds", closing);
    // The platform is handed references to the other two, so it comes last. They live on the heap,
    // so returning the struct leaves those references valid.
    b.platform = platform(*b.renderer, *b.audio);
    return b;
}

std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets,
                                                   std::unique_ptr<SpriteMaker> maker) {
    try {
        return std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", std::move(maker), true);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace thimble
