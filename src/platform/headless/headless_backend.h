#pragma once
// The headless backend: no window and no sound device, a fixed 60 Hz clock, and a
// record of what was drawn, played, logged and opened. Tests and scripts feed it input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/extra_fingers.h"
#include "platform/posix/posix_settings_files.h"
#include "platform/posix/xdg_data_folder.h"

namespace thimble {

class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(std::unique_ptr<Renderer> pngRenderer = nullptr) : png_(std::move(pngRenderer)) {}
    void present(const DrawList& frame) override { ++frames_; last_ = frame; }
    bool savePng(const DrawList& frame, const std::string& file) override;  // needs a PNG renderer
    Vec2 screenSize() const override { return screen_; }
    void resize(Vec2 pixels) override { screen_ = pixels; }
    long long frames() const { return frames_; }
    const DrawList& last() const { return last_; }
private:
    std::unique_ptr<Renderer> png_;
    Vec2 screen_{1200, 800};
    DrawList last_;
    long long frames_ = 0;
};

struct PlayedSound {
    std::string clip;
    bool loop;
    float volume;
    int voice;
};

// What a sound device was asked to play, in order: what a script's `expect sound` reads.
class SoundRecord {
public:
    virtual ~SoundRecord() = default;
    virtual const std::vector<PlayedSound>& played() const = 0;
};

// A real device that also keeps its record, for plays that must sound and be checked.
class RecordedAudio : public AudioDevice, public SoundRecord {
public:
    explicit RecordedAudio(AudioDevice& device) : device_(device) {}
    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override { device_.stop(voice); }
    bool playing(int voice) const override { return device_.playing(voice); }
    void pauseAll(bool paused) override { device_.pauseAll(paused); }
    const std::vector<PlayedSound>& played() const override { return played_; }
private:
    AudioDevice& device_;
    std::vector<PlayedSound> played_;
};

class HeadlessAudio : public AudioDevice, public SoundRecord {
public:
    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;
    void pauseAll(bool paused) override { paused_ = paused; }
    const std::vector<PlayedSound>& played() const override { return played_; }
    std::vector<std::string> looping() const;  // clips of loops still playing
    bool paused() const { return paused_; }
private:
    std::vector<PlayedSound> played_;
    std::vector<int> loops_;
    int next_ = 1;
    bool paused_ = false;
};

class HeadlessPlatform : public Platform {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    FrameInput pollInput() override;
    float frameSeconds() override;
    bool quitRequested() const override { return quitWhen_ && quitWhen_(); }
    void openUrl(const std::string& url) override { opened_.push_back(url); }
    int probeNetwork() override { return network_; }
    void setMultiTouch(bool on) override { fingers_.setMultiTouch(on); }
    std::filesystem::path userDataFolder() override { return xdgDataFolder(); }
    SettingsFiles& settingsFiles() override { return files_; }

    // Input for the next frame, in screen pixels (of 1200 x 800 unless the renderer was resized).
    void push(PointerEvent e) { pending_.pointer.push_back(e); }
    void pushFinger(FingerEvent e) { fingers_.report(e, pending_); }  // another finger, reported only while multi-touch is on
    void pushBack() { pending_.back = true; }
    void setNetwork(int reach) { network_ = reach; }
    void setNextFrameSeconds(float seconds) { next_ = seconds; }  // the next frame only; then 60 Hz again
    void setQuitWhen(std::function<bool()> ask) { quitWhen_ = std::move(ask); }  // a stop from outside
    const std::vector<std::string>& opened() const { return opened_; }
private:
    PosixSettingsFiles files_;
    FrameInput pending_;
    std::vector<std::string> opened_;
    std::function<bool()> quitWhen_;
    float next_ = kFrameSeconds;
    int network_ = 2;
    ExtraFingers fingers_;
};

}  // namespace thimble
