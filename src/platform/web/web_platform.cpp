#include "platform/web/web_platform.h"

#include <emscripten.h>

#include "platform/web/web_backend.h"

namespace thimble {

namespace {

WebPlatform* current = nullptr;

}  // namespace

WebPlatform::WebPlatform(SdlRenderer& renderer, AudioDevice& audio)
    : SdlPlatform(renderer, audio), renderer_(renderer), audio_(audio) {
    current = this;
}

WebPlatform::~WebPlatform() {
    // A newer platform may have taken the slot; only its own entry is cleared.
    if (current == this) current = nullptr;
}

int WebPlatform::probeNetwork() {
    return EM_ASM_INT({ return navigator.onLine ? 2 : 0; });
}

void WebPlatform::runFrames(std::function<bool()> frame) {
    frame_ = std::move(frame);
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& platform = *static_cast<WebPlatform*>(self);
            ++platform.frames_;
            platform.renderer_.beginFrame();
            double start = emscripten_get_now();
            bool more = platform.frame_();
            platform.workSeconds_ += (emscripten_get_now() - start) / 1000;
            if (!more) emscripten_cancel_main_loop();
        },
        this, 0, 1);
}

// A hidden page costs a phone's battery nothing: no frame runs and the sound device's
// context is suspended (muting alone keeps its callback firing). Coming back, both resume
// where they stopped, and the time away is not counted as play.
void WebPlatform::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    audio_.pauseAll(hidden);
    if (hidden) {
        emscripten_pause_main_loop();
        EM_ASM({
            var sdl = Module['SDL2'];
            Module['thimbleSoundAsleep'] = !!(sdl && sdl.audioContext && sdl.audioContext.state === 'running');
            if (Module['thimbleSoundAsleep']) sdl.audioContext.suspend();
        });
        return;
    }
    EM_ASM({
        if (Module['thimbleSoundAsleep']) Module['SDL2'].audioContext.resume();
        Module['thimbleSoundAsleep'] = false;
    });
    frameSeconds();  // restarts the frame clock
    emscripten_resume_main_loop();
}

}  // namespace thimble

// Called by the page on visibilitychange.
extern "C" EMSCRIPTEN_KEEPALIVE void thimble_set_hidden(int hidden) {
    if (thimble::current) thimble::current->setHidden(hidden != 0);
}

// How many frames the game has run, for the page (and the test) to see it sleep.
extern "C" EMSCRIPTEN_KEEPALIVE double thimble_frames() { return thimble::current ? double(thimble::current->frames()) : 0; }

// The cost of the frames so far, for the browser benchmark to tell one frame's parts apart:
// [frames, milliseconds in the game's frames, of which rasterising sprites, sprites made].
extern "C" EMSCRIPTEN_KEEPALIVE const double* thimble_frame_costs() {
    static double costs[4];
    costs[0] = thimble::current ? double(thimble::current->frames()) : 0;
    costs[1] = thimble::current ? thimble::current->frameWorkSeconds() * 1000 : 0;
    costs[2] = thimble::webSpriteSeconds() * 1000;
    costs[3] = double(thimble::webSpritesMade());
    return costs;
}
