/*
 * Translates SDL's event queue into one FrameInput per poll, and supplies frame times, locales and
 * link opening. One holder, the mouse or a finger, owns the primary pointer from press to release;
 * further fingers go to a separate tracker. Losing focus or going to the background lifts whatever
 * is held and pauses the sound. Positions are converted to renderer pixels before they are
 * reported.
 */
#include "platform/sdl_common/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl_common/sdl_renderer.h"

namespace thimble {

namespace {

constexpr float kLongestFrame = 0.25f;  // a stall (a dragged window, a debugger) is not game time

}  // namespace

SdlPlatform::SdlPlatform(SdlRenderer& renderer, AudioDevice& audio) : renderer_(renderer), audio_(audio) {
    // With this hint Android's back button arrives as an SDLK_AC_BACK key event, which handle()
    // reads, rather than closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    // Gives the first frameSeconds() a starting point; from zero it would measure the counter's
    // whole value.
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlPlatform::~SdlPlatform() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

FrameInput SdlPlatform::pollInput() {
    FrameInput in;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, in);
    return in;
}

void SdlPlatform::handle(const SDL_Event& e, FrameInput& in) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        // Touches also arrive as mouse events made up by SDL; the finger events are the real ones.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && holder_ == Holder::None)
                press(Holder::Mouse, mousePixels(e.button.x, e.button.y), in);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && holder_ == Holder::Mouse)
                move(mousePixels(e.motion.x, e.motion.y), in);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && holder_ == Holder::Mouse)
                release(mousePixels(e.button.x, e.button.y), in);
            break;
        // Only the first finger is the pointer; others neither take over nor end its drag.
        case SDL_FINGERDOWN:
            // SDL can also make touch events from the mouse. Those are dropped here, since the
            // mouse cases already report the press.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            if (holder_ == Holder::None) {
                // Both ids are kept, as a finger id is only meaningful together with its touch
                // device.
                touchId_ = e.tfinger.touchId;
                fingerId_ = e.tfinger.fingerId;
                press(Holder::Finger, fingerPixels(e.tfinger.x, e.tfinger.y), in);
            } else {
                fingers_.report({e.tfinger.fingerId, PointerPhase::Down, fingerPixels(e.tfinger.x, e.tfinger.y)}, in);
            }
            break;
        case SDL_FINGERMOTION:
            if (isPrimaryFinger(e)) move(fingerPixels(e.tfinger.x, e.tfinger.y), in);
            else fingers_.report({e.tfinger.fingerId, PointerPhase::Move, fingerPixels(e.tfinger.x, e.tfinger.y)}, in);
            break;
        case SDL_FINGERUP:
            if (isPrimaryFinger(e)) release(fingerPixels(e.tfinger.x, e.tfinger.y), in);
            else fingers_.report({e.tfinger.fingerId, PointerPhase::Up, fingerPixels(e.tfinger.x, e.tfinger.y)}, in);
            break;
        case SDL_KEYUP:
            // Read on release, because a held key repeats its down events but comes up once.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.back = true;
            break;
        case SDL_WINDOWEVENT: handleWindow(e, in); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Lifted while this frame's input is still being filled, so the game sees the drag end
            // before it is suspended.
            lift(in);
            audio_.pauseAll(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND: audio_.pauseAll(false); break;
        // After a reset, texture contents can no longer be relied on, so the renderer's textures
        // are dropped.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: renderer_.dropTextures(); break;
        default: break;
    }
}

void SdlPlatform::handleWindow(const SDL_Event& e, FrameInput& in) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            lift(in);
            audio_.pauseAll(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: audio_.pauseAll(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: audio_.pauseAll(false); break;
        // SDL sends this for every size change, whether made by the user or by a call, and
        // fingerPixels() depends on the refreshed size.
        case SDL_WINDOWEVENT_SIZE_CHANGED: renderer_.refreshScreenSize(); break;
        default: break;
    }
}

void SdlPlatform::press(Holder who, Vec2 at, FrameInput& in) {
    holder_ = who;
    // Remembered at each step so that lift() has a place to release the pointer when no real event
    // supplies one.
    last_ = at;
    in.pointer.push_back({PointerPhase::Down, at});
}

void SdlPlatform::move(Vec2 at, FrameInput& in) {
    last_ = at;
    in.pointer.push_back({PointerPhase::Move, at});
}

void SdlPlatform::release(Vec2 at, FrameInput& in) {
    // Frees the pointer for the next mouse button or finger that goes down.
    holder_ = Holder::None;
    last_ = at;
    in.pointer.push_back({PointerPhase::Up, at});
}

void SdlPlatform::lift(FrameInput& in) {
    if (holder_ != Holder::None) release(last_, in);
    fingers_.liftAll(in);
}

bool SdlPlatform::isPrimaryFinger(const SDL_Event& e) const {
    // The holder is checked as well because the ids keep their old values after a release.
    return holder_ == Holder::Finger && e.tfinger.touchId == touchId_ && e.tfinger.fingerId == fingerId_;
}

// Mouse events come in window points, which are larger than pixels on a dense display: at 2 pixels
// per point, (100, 50) becomes (200, 100).
Vec2 SdlPlatform::mousePixels(int x, int y) const {
    Vec2 scale = renderer_.pixelsPerWindowPoint();
    return {float(x) * scale.x, float(y) * scale.y};
}

// Finger positions come normalised to the window.
Vec2 SdlPlatform::fingerPixels(float x, float y) const {
    // On a screen 1080 pixels wide, x = 0.5 becomes 540.
    Vec2 screen = renderer_.screenSize();
    return {x * screen.x, y * screen.y};
}

float SdlPlatform::frameSeconds() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    // Moved on to the present even when the result is capped: a stall of 2 seconds returns 0.25,
    // and the other 1.75 are dropped rather than carried into the next frame.
    lastCounter_ = now;
    return std::min(float(seconds), kLongestFrame);
}

std::vector<std::string> SdlPlatform::preferredLanguages() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // SDL ends the list with an entry whose language is null, and gives a null list when it knows
    // no locales, which leaves the result empty. Language "pt" with country "BR" becomes "pt-BR";
    // without a country it stays "pt".
    for (SDL_Locale* l = locales; l && l->language; ++l)
        codes.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
    // The strings have been copied by now, and the list is one allocation that the caller must
    // free.
    SDL_free(locales);
    return codes;
}

void SdlPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "thimble: could not open a link: %s\n", SDL_GetError());
}

}  // namespace thimble
