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
#include "platform/content_check.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_runner.h"
#include "platform/posix/posix_settings_files.h"
#include "platform/sdl/desktop_platform.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "support/slow_renderer.h"
#include "support/test_engine.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

// Checks a recording from three sides: the exact text written for a stubbed platform, a live SDL
// run against its headless replay, and a recording made by the binary itself. The recorder stands
// between engine and platform, passing calls on and noting the answers. In the first two tests it
// lives in an inner block, because its file is read or added to only after it is gone. The replay
// tests then append lines of their own to the recording, so the replayed run checks or dumps its
// own final state.
constexpr int kScene = 3;  // choosing material: touches move and tint things at once

// SDL copies the event into its queue, so a local one will do. It returns 1 when the event was
// queued, 0 when a filter dropped it and a negative number on an error, hence the exact
// comparison.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Motion and button events keep their position in different members of the union, so the type
// decides which is filled. Fractions of a pixel are cut off: 12.75 becomes 12.
void mouse(Uint32 type, Vec2 px) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(px.x);
        e.motion.y = int(px.y);
        // Marks the motion as a drag with the left button down.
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
    // The same two ids go into down, motion and up, which makes them one finger's touch.
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 1;
    e.tfinger.x = px.x / 1200.0f;  // normalised to the window, not whole pixels
    e.tfinger.y = px.y / 800.0f;
    push(e);
}

// With exceptions turned off, a missing or malformed file gives a discarded value, which the
// caller can test for, in place of a throw.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// A platform that gives what the test tells it to.
class StubPlatform : public Platform {
public:
    // Hands the input over once: a second poll without new input gets an empty one, so each frame
    // of the test holds just what was set for it.
    FrameInput pollInput() override { return std::exchange(input, {}); }
    // Unlike the input, the seconds and the network stay as they are until the test changes them.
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

// The options line of a recording, for a script beside it that plays it and goes on.
std::string optionsLineOf(const std::filesystem::path& recording) {
    std::ifstream in(recording);
    std::string first;
    std::getline(in, first);
    return first;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three frames recorded in the order the engine asks the platform: the frame's seconds,
// then its input, then (during the frame) the network; a window that changed size says so
// before its input.
void recordThreeFrames(const std::filesystem::path& file) {
    StubPlatform stub;
    HeadlessRenderer screen;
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

constexpr const char* kThreeFrames =
    "# options: --start 1 --network 2\n"
    "# Recorded play: `thimble --headless --script play.play` replays it.\n"
    "input down 10.25 20\ninput move 11 21\nframe 0.0199999996\n"
    "network 0\ninput back\nframe 0.333333343\n"
    "screen 1600 720\ninput up 11 21\nframe 0.333333343\n";

TEST(PlayRecorderTest, WritesEachFramesInputAndNetworkBeforeItsExactSecondsAndEndsWithItsCheck) {
    const auto file = freshTempDir() / "play.play";
    recordThreeFrames(file);
    EXPECT_EQ(readText(file), std::string(kThreeFrames) + "# end 3 frames, check " + contentCheck(kThreeFrames) + "\n");
    ThimbleRun replay = runThimble({"--headless", "--script", file.string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
}

// A recording that was cut, had lines dropped, repeated, moved or edited would replay to
// another state: it is refused before any line runs, with one error naming it.
TEST(PlayRecorderTest, ADamagedRecordingFailsAtOnceNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* said;
    };
    auto replace = [](std::string& text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    const Case cases[] = {
        {"cut at a line end", [&](std::string& t) { t.resize(t.rfind("# end")); }, "it is cut short: it has no end line"},
        {"cut inside a line", [&](std::string& t) { t.resize(t.rfind("frame 0.33") + 7); }, "it is cut short: its last line is cut off"},
        {"cut inside the end line", [&](std::string& t) { t.resize(t.size() - 4); }, "it is cut short: its last line is cut off"},
        {"a frame dropped", [&](std::string& t) { replace(t, "frame 0.0199999996\n", ""); }, "it states 3 frames but holds 2"},
        {"a frame repeated", [&](std::string& t) { replace(t, "frame 0.0199999996\n", "frame 0.0199999996\nframe 0.0199999996\n"); },
         "it states 3 frames but holds 4"},
        {"an input dropped", [&](std::string& t) { replace(t, "input back\n", ""); }, "its lines were changed: the check over them does not match"},
        {"two lines swapped", [&](std::string& t) { replace(t, "network 0\ninput back\n", "input back\nnetwork 0\n"); },
         "its lines were changed: the check over them does not match"},
        {"a touch moved", [&](std::string& t) { replace(t, "input move 11 21", "input move 12 21"); }, "its lines were changed: the check over them does not match"},
        {"its options edited", [&](std::string& t) { replace(t, "--start 1", "--start 4"); }, "its lines were changed: the check over them does not match"},
        {"its count edited", [&](std::string& t) { replace(t, "# end 3 frames", "# end 2 frames"); }, "it states 2 frames but holds 3"},
        {"its end line mangled", [&](std::string& t) { replace(t, ", check ", " check "); }, "its end line is not"},
        {"a line after the end", [&](std::string& t) { t += "expect scene 1\n"; }, "lines follow its end line"},
    };
    const auto dir = freshTempDir();
    const auto pristine = dir / "pristine.play";
    recordThreeFrames(pristine);
    for (const Case& c : cases) {
        std::string text = readText(pristine);
        c.damage(text);
        const auto file = dir / "damaged.play";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        ThimbleRun replay = runThimble({"--headless", "--script", file.string()});
        EXPECT_EQ(replay.status, 1) << c.name;
        EXPECT_NE(replay.err.find("FAILED " + file.string() + ": a damaged recording: " + c.said), std::string::npos)
            << c.name << ": " << replay.err;
    }
}

// The recording stays whole: a script beside it plays it headless and then dumps, and that
// dump matches recorded.json, the dump of the play recorded. Gives the recorded dump.
nlohmann::json expectSameReplay(const std::filesystem::path& dir, const std::filesystem::path& recording) {
    std::ofstream(dir / "then_dump.play") << optionsLineOf(recording) << "\nplay " << recording.filename().string()
                                          << "\ndump replayed.json\n";
    ThimbleRun replay = runThimble({"--headless", "--script", (dir / "then_dump.play").string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
    nlohmann::json recorded = readJson(dir / "recorded.json"), replayed = readJson(dir / "replayed.json");
    EXPECT_FALSE(recorded.is_discarded());
    for (const char* part : {"scene", "objects", "settings", "log", "sounds"})
        EXPECT_EQ(recorded[part], replayed[part]) << part << " differs; the recording is " << recording;
    return recorded;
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
    nlohmann::json recorded = expectSameReplay(dir, recording);
    EXPECT_EQ(recorded["scene"], kScene);
    EXPECT_FALSE(recorded["sounds"].empty());
}

// On a page the menu waits a few frames for its sprites after the loading screen asks for it,
// and its change is spread over frames, while taps come. Those frames ran nothing of the game
// but the change's own steps, so they are not in the recording, and the headless replay,
// where nothing waits, ends in the same state.
TEST(PlayRecorderTest, APlayWhoseSceneChangeWaitedForItsSpritesReplaysToTheSameState) {
    const auto dir = freshTempDir();
    const auto recording = dir / "play.play";
    SlowRenderer renderer(12, true);
    HeadlessAudio audio;
    HeadlessPlatform window;
    {
        PlayRecorder recorder(window, renderer, recording, "--start 0 --seed 7 --ads fill", true);
        ASSERT_TRUE(recorder.ok());
        Engine engine(recorder, renderer, audio, {gameAssets(), dir / "recorded" / "settings.txt", 7, -1});
        SimulatedAdsSdk ads(engine, *parseAdsBehaviour("fill"));
        prepareDirectStart(engine, 0);
        ASSERT_TRUE(engine.loadSceneNow(0));
        for (int i = 0; i < 600 && !engine.pendingScene(); ++i) engine.frame();
        ASSERT_TRUE(engine.pendingScene()) << "the loading screen never asked for the menu";
        const int asked = renderer.asked();
        for (int i = 0; i < 40; ++i) {
            if (i % 4 == 0) window.push({PointerPhase::Down, {600.0f + float(i), 420}});
            if (i % 4 == 1) window.push({PointerPhase::Up, {600.0f + float(i), 420}});
            engine.frame();
        }
        EXPECT_EQ(engine.activeScene(), 1);
        EXPECT_GT(renderer.asked(), asked + 5) << "the change did not wait";
        std::string error;
        ASSERT_TRUE(dumpState(engine, dir / "recorded.json", error)) << error;
    }
    expectSameReplay(dir, recording);
}

// A player's settings shape the run, so the replay starts from a copy of them.
TEST(PlayRecorderTest, TheBinarysRecordingCarriesTheRunsOptionsAndSettingsAndReplaysAsWritten) {
    const auto dir = freshTempDir();
    const auto recording = dir / "first.play", settings = dir / "settings.txt";
    std::ofstream(settings) << "thimble-settings 1\nKept=5\n";
    ThimbleRun recorded = runThimble({"--offscreen", "--quit-after-first-frame", "--record", recording.string(), "--start",
                                      "2", "--seed", "9", "--ads", "nofill", "--settings", settings.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string first = optionsLineOf(recording);
    EXPECT_EQ(first.rfind("# options: --start 2 --seed 9 --ads nofill --lang en --settings-from first.play.settings --network ", 0), 0u)
        << first;
    ThimbleRun replay = runThimble({"--headless", "--script", recording.string()});
    EXPECT_EQ(replay.status, 0) << replay.err;
    std::ofstream(dir / "then.play") << first << "\nplay first.play\nexpect scene 2\nexpect setting Kept 5\n";
    ThimbleRun checked = runThimble({"--headless", "--script", (dir / "then.play").string()});
    EXPECT_EQ(checked.status, 0) << checked.err;
}

// A damaged copy would replay from other settings: the run does not start, and its one
// error names the copy, not the temporary file made from it.
TEST(PlayRecorderTest, ADamagedSettingsCopyStopsTheReplayNamingTheCopy) {
    const auto dir = freshTempDir();
    const auto recording = dir / "first.play", settings = dir / "settings.txt", copy = dir / "first.play.settings";
    std::ofstream(settings) << "thimble-settings 1\nKept=5\nPrivacy=1\n";
    ThimbleRun recorded = runThimble({"--offscreen", "--quit-after-first-frame", "--record", recording.string(), "--start",
                                      "2", "--settings", settings.string()});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string whole = readText(copy);
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const std::string check = whole.substr(whole.rfind("# check"));
    const Case cases[] = {
        {"a value edited", std::string(whole).replace(whole.find("Kept=5"), 6, "Kept=6"), "its check does not match"},
        {"a key dropped", std::string(whole).replace(whole.find("Privacy=1\n"), 10, ""), "its check does not match"},
        {"its check dropped", whole.substr(0, whole.rfind("# check")), "has no check line"},
        {"emptied", "", "has no check line"},
        {"damaged with a matching check", "thimble-settings 1\nKept=five\n# check " + contentCheck("thimble-settings 1\nKept=five\n") + "\n",
         "the settings are damaged (line 2 has a value that is not an integer)"},
    };
    for (const Case& c : cases) {
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << c.text;
        ThimbleRun replay = runThimble({"--headless", "--script", recording.string()});
        EXPECT_EQ(replay.status, 2) << c.name;
        EXPECT_NE(replay.err.find("thimble: --settings-from " + copy.string() + ": "), std::string::npos) << c.name << ": " << replay.err;
        EXPECT_NE(replay.err.find(c.said), std::string::npos) << c.name << ": " << replay.err;
        EXPECT_EQ(replay.err.find("temporary"), std::string::npos) << c.name << ": " << replay.err;
    }
    std::filesystem::remove(copy);
    ThimbleRun missing = runThimble({"--headless", "--script", recording.string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find(copy.string() + " is not a file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace thimble::test
