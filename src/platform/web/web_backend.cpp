#include "platform/web/web_backend.h"

#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "platform/web/web_platform.h"

namespace thimble {

namespace {

// 12 ms of each 16.7 ms frame, the game's own work in it included, in real time however slow
// the processor: the game's work in a frame is a millisecond (3 at a quarter of the speed), so
// sprites get about 10 ms and the frame still comes in time, a frame that works longer (a
// scene's first) makes one sprite or strip at most, and a slow processor still makes the next
// scene's sprites during the loading screen's 3 s.
constexpr double kPrepareSeconds = 0.012;

const InFrameSpriteMaker* pageMaker = nullptr;  // the page's one, for its figures

}  // namespace

SdlBackend makeWebBackend(const std::filesystem::path& assets) {
    // A page has no threads to close the sound device behind it (and is never quit by the game).
    SdlBackend b = makeSdlBackend(assets, makeWebSpriteMaker(), false, SdlAudio::Closing::Now,
                                  [](SdlRenderer& renderer, SdlAudio& audio) { return std::make_unique<WebPlatform>(renderer, audio); });
    if (b.renderer) {
        b.renderer->setPrepareSeconds(kPrepareSeconds);
        b.renderer->setDrawOnlyChanges(true);
        b.renderer->setStandIns(true);
        b.renderer->setSpreadsSceneChanges(true);
        b.audio->openAhead();  // before the first frame, which is long anyway, not in the menu's
    }
    return b;
}

std::unique_ptr<SpriteMaker> makeWebSpriteMaker() {
    auto maker = std::make_unique<InFrameSpriteMaker>();
    pageMaker = maker.get();
    return maker;
}

double webSpriteSeconds() { return pageMaker ? pageMaker->makingSeconds() : 0; }
long long webSpritesMade() { return pageMaker ? pageMaker->made() : 0; }

}  // namespace thimble
