// The sprites of the scene that comes next, and of what survives into it, are rasterised
// while the scene before it is shown, so the first frames of the next scene rasterise nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_renderer.h"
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
    // Sizes the first scene never draws, and a hidden object that shows later.
    std::ofstream(dir / "scenes" / "second.json") << R"({"objects": [
        {"name": "B", "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [3, 2]}]},
        {"name": "C", "components": [{"type": "SpriteView", "sprite": "square.svg", "size": [5, 5]}]},
        {"name": "D", "active": false, "components": [{"type": "SpriteView", "sprite": "pill.svg", "size": [1, 4]}]}]})";

    HeadlessPlatform platform;
    HeadlessAudio audio;
    SdlRenderer renderer(dir / "sprites", dir / "fonts", true);
    Engine engine(platform, renderer, audio, EngineConfig{dir, dir / "settings.txt"});
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.dontDestroyOnLoad(*engine.find("Hint"));  // kept for later scenes, never shown in this one
    for (int i = 0; i < 10; ++i) engine.frame();
    engine.requestScene(1);
    long long before = renderer.spriteRasterisations();
    engine.frame();
    ASSERT_EQ(engine.activeScene(), 1);
    EXPECT_EQ(renderer.spriteRasterisations() > before, GetParam().firstFrameRasterises);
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

}  // namespace
}  // namespace thimble
