// Recording real play: SDL events through the real SDL platform in an invisible window,
// recorded at the real frame times, replayed by the headless binary to the same state.
#include "platform/headless/play_recorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <nlohmann/json.hpp>

#include "app/direct_start.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_runner.h"
#include "platform/posix/posix_settings_files.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "support/test_engine.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

constexpr int kScene = 3;  // choosing material: touches move and tint things at once

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void mouse(Uint32 type, Vec2 px) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(px.x);
        e.motion.y = int(px.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(px.x);
        e.button.y = int(px.y);
    }
    push(e);
}

void finger(Uint32 type, Vec2 px) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 1;
    e.tfinger.x = px.x / 1200.0f;  // normalised to the window, not whole pixels
    e.tfinger.y = px.y / 800.0f;
    push(e);
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// A platform that gives what the test tells it to.
class StubPlatform : public Platform {
public:
    FrameInput pollInput() override { return std::exchange(input, {}); }
    float frameSeconds() override { return seconds; }
    bool quitRequested() const override { return false; }
    void openUrl(const std::string&) override {}
    int probeNetwork() override { return network; }
    void setMultiTouch(bool) override {}
    std::filesystem::path userDataFolder() override { return freshTempDir(); }
    SettingsFiles& settingsFiles() override { return files; }
    PosixSettingsFiles files;
    FrameInput input;
    float seconds = 0.02f;
    int network = 2;
};

// The script written for three frames, in the order the engine asks the platform: the
// frame's seconds, then its input, then (during the frame) the network; a window that changed
// size says so before its input.
TEST(PlayRecorderTest, WritesEachFramesInputAndNetworkBeforeItsExactSeconds) {
    StubPlatform stub;
    HeadlessRenderer screen;
    const auto file = freshTempDir() / "play.play";
    {
        PlayRecorder recorder(stub, screen, file, "--start 1", true);
        recorder.frameSeconds();
        stub.input.pointer = {{PointerPhase::Down, {10.25f, 20}}, {PointerPhase::Move, {11, 21}}};
        recorder.pollInput();
        stub.seconds = 1.0f / 3.0f;
        recorder.frameSeconds();
        stub.input.back = true;
        recorder.pollInput();
        stub.network = 0;
        recorder.probeNetwork();
        recorder.frameSeconds();
        screen.resize({1600, 720});  // the window was made wider: the replay's screen follows before the input
        stub.input.pointer = {{PointerPhase::Up, {11, 21}}};
        recorder.pollInput();
    }
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "# options: --start 1 --network 2\n"
              "# Recorded play: `thimble --headless --script play.play` replays it.\n"
              "input down 10.25 20\ninput move 11 21\nframe 0.0199999996\n"
              "network 0\ninput back\nframe 0.333333343\n"
              "screen 1600 720\ninput up 11 21\nframe 0.333333343\n");
}

TEST(PlayRecorderTest, AHeadlessReplayOfRecordedSdlPlayEndsInTheSameState) {
    const auto dir = freshTempDir();
    const auto recording = dir / "play.play";
    SdlRenderer renderer(gameAssets() / "sprites", gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true);
    HeadlessAudio audio;  // the sounds played are part of the state compared
    DesktopPlatform sdl(renderer, audio);
    {
        PlayRecorder recorder(sdl, renderer, recording, "--start 3 --seed 7 --ads fill", true);
        ASSERT_TRUE(recorder.ok());
        Engine engine(recorder, renderer, audio, {gameAssets(), dir / "recorded" / "settings.txt", 7, -1});
        SimulatedAdsSdk ads(engine, *parseAdsBehaviour("fill"));
        prepareDirectStart(engine, kScene);
        ASSERT_TRUE(engine.loadSceneNow(kScene));
        auto at = [&](const char* path) {
            SceneObject* o = engine.find(path);
            EXPECT_TRUE(o) << path;
            return engine.camera().worldToScreen(o ? o->position().xy() : Vec2{});
        };
        // Frames at uneven real times, with input between some of them.
        int frame = 0;
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i, ++frame) {
                SDL_Delay(Uint32(1 + frame % 7));
                engine.frame();
            }
        };
        run(3);
        mouse(SDL_MOUSEBUTTONDOWN, at("Cloths/Cloth6"));
        run(1);
        mouse(SDL_MOUSEBUTTONUP, at("Cloths/Cloth6"));
        run(40);
        Vec2 roll = at("Roll");
        finger(SDL_FINGERDOWN, roll);
        run(1);
        finger(SDL_FINGERMOTION, roll + Vec2{7.5f, 3.25f});
        finger(SDL_FINGERUP, roll + Vec2{7.5f, 3.25f});
        run(30);
        Vec2 from = at("Ciszer"), to = at("Line");
        mouse(SDL_MOUSEBUTTONDOWN, from);
        for (int step = 1; step <= 20; ++step) {
            mouse(SDL_MOUSEMOTION, from + (to - from) * (float(step) / 20.0f));
            run(1);
        }
        SDL_Event back{};
        back.type = SDL_KEYUP;
        back.key.keysym.sym = SDLK_ESCAPE;
        push(back);
        run(20);
        std::string error;
        ASSERT_TRUE(dumpState(engine, dir / "recorded.json", error)) << error;
    }
    std::ofstream(recording, std::ios::app) << "dump " << (dir / "replayed.json").string() << "\n";
    ThimbleRun replay = runThimble({"--headless", "--script", recording.string()});
    ASSERT_EQ(replay.status, 0) << replay.err;

    nlohmann::json recorded = readJson(dir / "recorded.json"), replayed = readJson(dir / "replayed.json");
    ASSERT_FALSE(recorded.is_discarded());
    EXPECT_EQ(recorded["scene"], kScene);
    EXPECT_FALSE(recorded["sounds"].empty());
    for (const char* part : {"scene", "objects", "settings", "log", "sounds"})
        EXPECT_EQ(recorded[part], replayed[part]) << part << " differs; the recording is " << recording;
}

// A player's settings shape the run, so the replay starts from a copy of them.
TEST(PlayRecorderTest, TheBinarysRecordingCarriesTheRunsOptionsAndSettingsAndReplaysAsWritten) {
    const auto dir = freshTempDir();
    const auto recording = dir / "first.play", settings = dir / "settings.txt";
    std::ofstream(settings) << "thimble-settings 1\nKept=5\n";
    ThimbleRun recorded = runThimble({"--offscreen", "--quit-after-first-frame", "--record", recording.string(), "--start",
                                      "2", "--seed", "9", "--ads", "nofill", "--settings", settings.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::ifstream in(recording);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("# options: --start 2 --seed 9 --ads nofill --lang en --settings-from " + recording.string() +
                              ".settings --network ",
                          0),
              0u)
        << first;
    std::ofstream(recording, std::ios::app) << "expect scene 2\nexpect setting Kept 5\n";
    ThimbleRun replay = runThimble({"--headless", "--script", recording.string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
}

}  // namespace
}  // namespace thimble::test
