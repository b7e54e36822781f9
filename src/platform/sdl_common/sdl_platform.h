#pragma once
// SDL events as the game's input: one primary pointer (the mouse, or the first finger
// down while nothing else is pressed), the other fingers while multi-touch is on, the back
// key, and the app's trips to the background, which pause the sound. The desktop and the
// browser each add what the machine supplies beside SDL: network reachability and the
// user's files.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/extra_fingers.h"

union SDL_Event;

namespace thimble {

class SdlRenderer;

class SdlPlatform : public Platform {
public:
    SdlPlatform(SdlRenderer& renderer, AudioDevice& audio);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    FrameInput pollInput() override;
    float frameSeconds() override;
    bool quitRequested() const override { return quit_; }
    void openUrl(const std::string& url) override;
    void setMultiTouch(bool on) override { fingers_.setMultiTouch(on); }
    std::vector<std::string> preferredLanguages() override;  // the system's locales; the browser's languages on the web

private:
    enum class Holder { None, Mouse, Finger };
    void handle(const SDL_Event& e, FrameInput& in);
    void handleWindow(const SDL_Event& e, FrameInput& in);
    void press(Holder who, Vec2 at, FrameInput& in);
    void move(Vec2 at, FrameInput& in);
    void release(Vec2 at, FrameInput& in);
    void lift(FrameInput& in);  // every finger and the pointer up: their releases will never come to us
    bool isPrimaryFinger(const SDL_Event& e) const;
    Vec2 mousePixels(int x, int y) const;
    Vec2 fingerPixels(float x, float y) const;

    SdlRenderer& renderer_;
    AudioDevice& audio_;
    Holder holder_ = Holder::None;
    std::int64_t touchId_ = 0, fingerId_ = 0;
    Vec2 last_;
    bool quit_ = false;
    ExtraFingers fingers_;  // the fingers besides the pointer's
    std::uint64_t lastCounter_ = 0;
};

}  // namespace thimble
