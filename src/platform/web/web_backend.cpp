#include "platform/web/web_backend.h"

#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "platform/web/web_platform.h"

namespace thimble {

SdlBackend makeWebBackend(const std::filesystem::path& assets) {
    // A page has no threads to close the sound device behind it (and is never quit by the game).
    return makeSdlBackend(assets, makeWebSpriteMaker(), false, SdlAudio::Closing::Now,
                          [](SdlRenderer& renderer, SdlAudio& audio) { return std::make_unique<WebPlatform>(renderer, audio); });
}

std::unique_ptr<SpriteMaker> makeWebSpriteMaker() { return std::make_unique<InFrameSpriteMaker>(); }

}  // namespace thimble
