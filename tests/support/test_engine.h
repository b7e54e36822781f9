#pragma once
// A headless engine for tests: a fresh settings file, the game's assets (or a fixture
// folder), and scripted pointer input in world coordinates.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "support/temp_dir.h"

namespace thimble::test {

std::filesystem::path gameAssets();      // the game's assets folder
std::filesystem::path fixtures();        // tests/fixtures
std::string fileBytes(const std::filesystem::path& file);  // empty when it cannot be read

// What a fixture reaches for must be there: a missing object or component fails the test
// (gtest reports the exception with its text) instead of crashing the whole run.
template <class T> T& present(T* p, const std::string& what) {
    if (!p) throw std::runtime_error("missing: " + what);
    return *p;
}

class TestEngine {
public:
    explicit TestEngine(std::filesystem::path assets = gameAssets(), std::filesystem::path settingsFile = {},
                        unsigned seed = 1, std::string language = {});  // language "": English, as a device naming none
    ~TestEngine();

    Engine& engine() { return *engine_; }
    HeadlessPlatform& platform() { return platform_; }
    HeadlessAudio& audio() { return audio_; }
    HeadlessRenderer& renderer() { return renderer_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

    bool load(int scene) { return engine_->loadSceneNow(scene); }
    void frames(int n = 1);                 // runs n frames
    void seconds(float s);                  // runs frames for s seconds of 60 Hz time
    void press(Vec2 world);                 // pointer down in the next frame
    void moveTo(Vec2 world);                // pointer move in the next frame
    void release();                         // pointer up in the next frame, where it is
    void tap(Vec2 world);                   // press, one frame, release, one frame
    void drag(Vec2 from, Vec2 to, float seconds = 0.5f);  // press and move there in per-frame steps; stays held
    void back();                            // back key released in the next frame
    bool click(const std::string& controlPath);  // press and release at a control's centre; false if absent
    SceneObject* find(const std::string& path) { return engine_->find(path); }
    bool shown(const std::string& path) const;  // active in the hierarchy; false when missing
    bool logged(const std::string& line) const { return engine_->log().contains(line); }
    int playedCount(const std::string& clip) const;

private:
    std::filesystem::path settingsFile_;
    HeadlessPlatform platform_;
    HeadlessAudio audio_;
    HeadlessRenderer renderer_;
    std::unique_ptr<Engine> engine_;
    Vec2 pointer_{};
};

}  // namespace thimble::test
