#include "platform/web/web_backend.h"

#include <cstdio>
#include <stdexcept>

#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "platform/web/web_platform.h"

namespace thimble {

SdlBackend makeWebBackend(const std::filesystem::path& assets) {
    SdlBackend b;
    try {
        b.renderer = std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", makeWebSpriteMaker());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return b;
    }
    b.audio = std::make_unique<SdlAudio>(assets / "sounds");
    b.platform = std::make_unique<WebPlatform>(*b.renderer, *b.audio);
    return b;
}

std::unique_ptr<SpriteMaker> makeWebSpriteMaker() { return std::make_unique<InFrameSpriteMaker>(); }

}  // namespace thimble
