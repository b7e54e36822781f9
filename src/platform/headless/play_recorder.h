#pragma once
// Records real play for a bug report: wraps the real platform and writes what it gives the
// engine as a script the headless runner replays to the same state. Each frame becomes its
// input (in the window's pixels, after a `screen` line whenever the window's size changed),
// the network when it changed, and the frame's exact seconds, so the replay steps time as
// the recorded run did. Its last line states how many frames it holds and a check over every
// line before, so a damaged one is refused.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/content_check.h"

namespace thimble {

// What is wrong with a recording's text ("" when it is whole, or when the text is not a
// recording at all): cut short, lines dropped, repeated, moved or edited.
std::string recordingProblem(std::string_view text);

class PlayRecorder : public Platform {
public:
    // `options` go on the script's first line (start scene, seed, ads mode); when
    // `networkFromPlatform`, the network the platform reports now is added to them.
    PlayRecorder(Platform& real, const Renderer& renderer, const std::filesystem::path& file, std::string options,
                 bool networkFromPlatform);
    ~PlayRecorder() override;  // writes the last frame
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;
    bool ok() const { return bool(out_); }  // the file could be written so far

    FrameInput pollInput() override;
    float frameSeconds() override;
    bool quitRequested() const override { return real_.quitRequested(); }
    void openUrl(const std::string& url) override { real_.openUrl(url); }
    int probeNetwork() override;
    void setMultiTouch(bool on) override { real_.setMultiTouch(on); }
    std::filesystem::path userDataFolder() override { return real_.userDataFolder(); }
    SettingsFiles& settingsFiles() override { return real_.settingsFiles(); }
    void runFrames(std::function<bool()> frame) override { real_.runFrames(std::move(frame)); }

private:
    void writeFrame();                     // the frame gathered so far
    void put(const std::string& line);     // one line, counted in the check

    Platform& real_;
    const Renderer& renderer_;
    std::ofstream out_;
    std::mutex mutex_;  // the ads worker may ask for the network
    std::vector<std::string> input_;
    float seconds_ = -1;  // of the frame gathered so far; -1 before the first
    int network_ = -1, written_ = -1;
    long long frames_ = 0;
    ContentCheck check_;
    Vec2 writtenScreen_{1200, 800};  // the headless screen until a line says otherwise
};

}  // namespace thimble
