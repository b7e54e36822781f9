#pragma once
// The browser's side of the SDL backend: frames come from the page's animation callback,
// reachability from navigator.onLine, the user's files from a folder kept in IndexedDB, and
// a hidden tab puts the game to sleep at once (no frame runs while it is hidden, so SDL's
// own events would come too late).
#include "platform/sdl_common/sdl_platform.h"
#include "platform/web/web_settings_files.h"

namespace thimble {

class WebPlatform : public SdlPlatform {
public:
    WebPlatform(SdlRenderer& renderer, AudioDevice& audio);
    ~WebPlatform() override;

    int probeNetwork() override;
    std::filesystem::path userDataFolder() override { return kUserDataFolder; }
    SettingsFiles& settingsFiles() override { return files_; }
    void runFrames(std::function<bool()> frame) override;
    void setHidden(bool hidden);  // the tab or the installed app left the screen, or came back
    long long frames() const { return frames_; }
    double frameWorkSeconds() const { return workSeconds_; }  // spent in the game's frames since start

private:
    static constexpr const char* kUserDataFolder = "/userdata";  // mounted by pre.js

    SdlRenderer& renderer_;
    AudioDevice& audio_;
    WebSettingsFiles files_;
    std::function<bool()> frame_;
    long long frames_ = 0;
    double workSeconds_ = 0;
    bool hidden_ = false;
};

}  // namespace thimble
