// The sprites and texts of the scene that comes next, and of what survives into it, are made
// while the scene before it is shown, so the first frames of the next scene make none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct Case {
    const char* what;
    const char* next;  // the build table's "next", or nullptr
    bool firstFrameRasterises;
};

class SceneLookaheadTest : public testing::TestWithParam<Case> {};

TEST_P(SceneLookaheadTest, TheNextScenesSpritesAreReadyBeforeItsFirstFrame) {
    auto dir = test::freshTempDir();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy(test::fixtures() / "engine" / "sprites", dir / "sprites");
    std::string table = R"({"scenes": ["first.json", "second.json"])";
    if (GetParam().next) table += std::string(R"(, "next": )") + GetParam().next;
    std::ofstream(dir / "scenes" / "build.json") << table << "}";
    std::ofstream(dir / "scenes" / "first.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "SpriteView", "sprite": "square.svg"}]},
            {"name": "Hint", "active": false, "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [2, 6]}]}]})";
    // Sizes the first scene never draws, a hidden object that shows later, sparks of one size
    // and a label.
    std::ofstream(dir / "scenes" / "second.json") << R"({"objects": [
        {"name": "Canvas", "components": [{"type": "UiCanvas"}],
         "children": [{"name": "Label", "components": [{"type": "UiText", "text": "Next!", "width": 3}]}]},
        {"name": "Sparks", "components": [{"type": "ParticleEffect", "sprites": ["square.svg"], "size": [0.7, 0.7],
                                           "endSize": 1, "burst": 3, "playOnStart": true}]},
        {"name": "B", "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [3, 2]}]},
        {"name": "C", "components": [{"type": "SpriteView", "sprite": "square.svg", "size": [5, 5]}]},
        {"name": "D", "active": false, "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [1, 4]}]}]})";

    HeadlessPlatform platform;
    HeadlessAudio audio;
    SdlRenderer renderer(dir / "sprites", test::gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true);
    renderer.setPrepareInFull(true);
    Engine engine(platform, renderer, audio, EngineConfig{dir, dir / "settings.txt"});
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.dontDestroyOnLoad(*engine.find("Hint"));  // kept for later scenes, never shown in this one
    for (int i = 0; i < 10; ++i) engine.frame();
    engine.requestScene(1);
    long long before = renderer.spriteRasterisations(), texts = renderer.textRenderings();
    engine.frame();
    ASSERT_EQ(engine.activeScene(), 1);
    EXPECT_EQ(renderer.spriteRasterisations() > before, GetParam().firstFrameRasterises);
    EXPECT_EQ(renderer.textRenderings() > texts, GetParam().firstFrameRasterises) << "the label";
    before = renderer.spriteRasterisations();
    engine.find("D")->show();
    engine.find("Hint")->show();
    engine.frame();
    EXPECT_EQ(renderer.spriteRasterisations() > before, GetParam().firstFrameRasterises);
}

INSTANTIATE_TEST_SUITE_P(Tables, SceneLookaheadTest,
                         testing::Values(Case{"the table names the next scene", R"({"0": [1]})", false},
                                         Case{"no table: made on the spot", nullptr, true}),
                         [](const auto& info) { return info.param.next ? std::string("Named") : std::string("Unnamed"); });

// A slow processor: the next scene is asked for the moment it is loaded aside, with none of
// its sprites made yet, and the maker makes one a frame. The scene on show stays until they
// are made, so the new scene's first frames still rasterise nothing.
TEST(SceneLookaheadTest, ASceneAskedForBeforeItsSpritesAreMadeWaitsForThem) {
    auto dir = test::freshTempDir();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy(test::fixtures() / "engine" / "sprites", dir / "sprites");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["first.json", "second.json"], "next": {"0": [1]}})";
    std::ofstream(dir / "scenes" / "first.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "SpriteView", "sprite": "square.svg"}]}]})";
    std::ofstream(dir / "scenes" / "second.json") << R"({"objects": [
        {"name": "B", "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [1.2, 0.6]}]},
        {"name": "C", "components": [{"type": "SpriteView", "sprite": "square.svg", "size": [0.7, 0.7]}]},
        {"name": "D", "active": false, "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [0.6, 0.3]}]}]})";

    HeadlessPlatform platform;
    HeadlessAudio audio;
    SdlRenderer renderer(dir / "sprites", dir / "fonts", std::make_unique<InFrameSpriteMaker>(), true);
    renderer.setPaced(false);
    renderer.setPrepareSeconds(0);  // one sprite a frame (each too small to be made in strips)
    Engine engine(platform, renderer, audio, EngineConfig{dir, dir / "settings.txt"});
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.frame();  // its look-ahead loads the second scene aside
    engine.requestScene(1);
    int frames = 0;
    long long before = 0;
    for (; engine.activeScene() != 1 && frames < 10; ++frames) {
        before = renderer.spriteRasterisations();
        engine.frame();
    }
    ASSERT_EQ(engine.activeScene(), 1);
    EXPECT_EQ(frames, 4);  // the request's frame, then one for each of the three sprites
    EXPECT_EQ(renderer.spriteRasterisations(), before) << "the first frame of the second scene made a sprite";
    before = renderer.spriteRasterisations();
    engine.find("D")->show();
    engine.frame();
    EXPECT_EQ(renderer.spriteRasterisations(), before);
}

// Scenes played in turn, each naming the next: a few frames into a scene the last one's
// textures are gone, what it can draw (hidden parts too) and what the next one needs stay however long it is
// shown, and every round holds and makes the same textures, so memory stays flat.
TEST(SceneTexturesTest, KeepTheShownAndNextScenesAndFreeTheLastOnes) {
    auto dir = test::freshTempDir();
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy(test::fixtures() / "engine" / "sprites", dir / "sprites");
    std::ofstream(dir / "scenes" / "build.json")
        << R"({"scenes": ["a.json", "b.json", "c.json"], "next": {"0": [1], "1": [2], "2": [0]}})";
    std::ofstream(dir / "scenes" / "a.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "SpriteView", "sprite": "square.svg"}]}]})";
    std::ofstream(dir / "scenes" / "b.json") << R"({"objects": [
        {"name": "B", "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [3, 2]}]},
        {"name": "D", "active": false, "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [1, 4]}]}]})";
    std::ofstream(dir / "scenes" / "c.json")
        << R"({"objects": [{"name": "C", "components": [{"type": "SpriteView", "sprite": "square.svg", "size": [5, 5]}]}]})";

    HeadlessPlatform platform;
    HeadlessAudio audio;
    SdlRenderer renderer(dir / "sprites", dir / "fonts", makeDesktopPngSpriteMaker(), true);
    renderer.setPaced(false);
    renderer.setPrepareInFull(true);
    constexpr int kKeep = 40;  // frames an unused texture stays; past the look-ahead's 20
    renderer.setKeepFrames(kKeep);
    Engine engine(platform, renderer, audio, EngineConfig{dir, dir / "settings.txt"});
    ASSERT_TRUE(engine.loadSceneNow(0));
    const size_t shownAndNext[] = {3, 3, 2};  // A and B D, B D (D hidden) and C, C and A
    long long madeInFirstRound = 0;
    for (int round = 0; round < 3; ++round) {
        long long before = renderer.spriteRasterisations();
        for (int scene = 0; scene < 3; ++scene) {
            if (round + scene > 0) engine.requestScene(scene);
            engine.frame();
            ASSERT_EQ(engine.activeScene(), scene);
            for (int i = 0; i < 20; ++i) engine.frame();  // the next scenes named and made, the last one's freed
            EXPECT_EQ(renderer.spriteTextures(), shownAndNext[scene]) << "round " << round << ", scene " << scene;
            for (int i = 0; i < 2 * kKeep; ++i) engine.frame();  // longer than any texture waits unused
            EXPECT_EQ(renderer.spriteTextures(), shownAndNext[scene]) << "round " << round << ", scene " << scene;
        }
        long long made = renderer.spriteRasterisations() - before;
        if (round == 0) madeInFirstRound = made;
        else EXPECT_EQ(made, madeInFirstRound - 1) << "round " << round;  // the first round also made A to start
    }
}

}  // namespace
}  // namespace thimble
