/*
 * Ties the game to the page's callbacks: the constructor publishes the object in `current`, which
 * the exported C function uses to pass tab visibility on, and does nothing when no platform
 * exists.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

namespace thimble {

namespace {

WebPlatform* current = nullptr;

}  // namespace

WebPlatform::WebPlatform(SdlRenderer& renderer, AudioDevice& audio) : SdlPlatform(renderer, audio), audio_(audio) {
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
    // The final 1 means this call never returns to its caller; 0 leaves the pace to
    // requestAnimationFrame.
    emscripten_set_main_loop_arg(
        [](void* self) {
            if (!static_cast<WebPlatform*>(self)->frame_()) emscripten_cancel_main_loop();
        },
        this, 0, 1);
}

void WebPlatform::setHidden(bool hidden) { audio_.pauseAll(hidden); }

}  // namespace thimble

// Called by the page on visibilitychange.
extern "C" EMSCRIPTEN_KEEPALIVE void thimble_set_hidden(int hidden) {
    if (thimble::current) thimble::current->setHidden(hidden != 0);
}
