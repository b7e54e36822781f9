#pragma once
// What a backend gives the engine: time, input, drawing, sound and the device. Nothing
// outside a backend calls the operating system.
// The SDL backend does it for real; the headless one records everything for tests.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/settings_files.h"

namespace thimble {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void present(const DrawList& frame) = 0;                      // show one frame
    virtual bool savePng(const DrawList& frame, const std::string& file) = 0;  // render one frame to a PNG
    virtual Vec2 screenSize() const = 0;                                  // window size in pixels
    virtual void resize(Vec2 pixels) { (void)pixels; }                    // the window takes this size (a script's screen)
    // The sprites the next scenes will draw: a backend that rasterises makes them ready
    // ahead, a little each frame, and keeps them until those scenes have passed.
    virtual void prepare(const DrawList& upcoming) { (void)upcoming; }
    // Whether every one of these sprites is made at the size this screen draws it (or can never
    // be); a backend that makes no sprites has them all.
    virtual bool prepared(const DrawList& sprites) { (void)sprites; return true; }
    // Whether a scene change is to be spread over frames the game never sees (engine.h).
    virtual bool spreadsSceneChanges() const { return false; }
    // A scene took effect: a backend that keeps textures frees, a few frames on, what no
    // frame of it drew and the next scenes do not need.
    virtual void sceneShown() {}
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int play(const std::string& clip, bool loop, float volume) = 0;  // a voice id, -1 if none
    virtual void stop(int voice) = 0;            // stops one voice (unknown ids are ignored)
    virtual bool playing(int voice) const = 0;   // the voice is still sounding
    virtual void pauseAll(bool paused) = 0;      // the app went to the background, or came back
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual FrameInput pollInput() = 0;                 // events since the last frame
    virtual float frameSeconds() = 0;                   // real time since the last frame
    virtual bool quitRequested() const = 0;             // the window was closed
    virtual void openUrl(const std::string& url) = 0;   // through the system's URL opener, never a shell
    virtual int probeNetwork() = 0;                     // 0 none, 1 carrier data, 2 local network
    virtual std::filesystem::path userDataFolder() = 0; // where the user's own files live
    virtual SettingsFiles& settingsFiles() = 0;         // how the settings store reads and writes them
    virtual void setMultiTouch(bool on) = 0;            // whether extra fingers are reported at all
    // The device's languages, most wanted first ("fr-CA"); none when it names none.
    virtual std::vector<std::string> preferredLanguages() { return {}; }
    // Runs `frame` once per screen refresh while it returns true. In a browser the page
    // calls each frame, and this never returns (what the caller holds stays alive).
    virtual void runFrames(std::function<bool()> frame) {
        while (frame()) {
        }
    }
};

}  // namespace thimble
