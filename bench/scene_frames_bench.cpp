// The game's own scenes drawn for real (SDL's software renderer, offscreen) on the
// headless clock: the first frame of every scene against its tenth, at the desktop
// size and at a tablet's pixel count.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/direct_start.h"
#include "frame/loading_scene.h"
#include "frame/scene_flow.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"

using namespace thimble;

namespace {

const std::filesystem::path kAssets = THIMBLE_SOURCE_ASSETS;

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("thimble-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

struct Game {
    HeadlessPlatform platform;
    HeadlessAudio audio;
    SdlRenderer& renderer;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SimulatedAdsSdk> ads;
    explicit Game(SdlRenderer& r) : renderer(r) {
        std::filesystem::remove(scratch("settings.txt"));
        engine = std::make_unique<Engine>(platform, renderer, audio, EngineConfig{kAssets, scratch("settings.txt")});
        ads = std::make_unique<SimulatedAdsSdk>(*engine);
    }
    double timedFrame() {
        auto start = std::chrono::steady_clock::now();
        engine->frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

// Scenes the game opens directly from the one before; the rest come after the loading screen.
int directFrom(int scene) { return scene == 4 || scene == 5 || scene == 10 ? scene - 1 : -1; }

void BM_FirstAgainstTenthFrame(benchmark::State& state) {
    int scene = int(state.range(0));
    Vec2 size{float(state.range(1)), float(state.range(1)) * 2 / 3};
    SdlRenderer renderer(kAssets / "sprites", kAssets / "fonts", makeDesktopPngSpriteMaker(), true, size);
    renderer.setPaced(false);
    double first = 0, tenth = 0, worst = 0;
    for (auto _ : state) {
        Game game(renderer);
        int from = directFrom(scene);
        if (from >= 0) {
            prepareDirectStart(*game.engine, from);
            game.engine->loadSceneNow(from);
            for (int i = 0; i < 60; ++i) game.engine->frame();  // the scene before, as a player sees it
            leaveDirectly(scene);
        } else if (scene == 0) {
            prepareDirectStart(*game.engine, 1);
            game.engine->loadSceneNow(1);
            for (int i = 0; i < 60; ++i) game.engine->frame();
            leaveThroughLoading(2, false, false);
        } else {
            prepareDirectStart(*game.engine, scene);  // what the road before it would have made
            LoadingScene::sceneIndex = scene;
            game.engine->loadSceneNow(0);
        }
        // Every frame is timed, as the one that changes scene is known only once it has run:
        // the change happens at its end, then the new scene is drawn.
        long long rasterised = 0;
        for (int i = 0; i < 2000 && game.engine->activeScene() != scene; ++i) {
            long long before = renderer.spriteRasterisations();
            first = game.timedFrame();
            rasterised = renderer.spriteRasterisations() - before;
        }
        state.counters["rasterised"] = double(rasterised);
        if (game.engine->activeScene() != scene) state.SkipWithError("the scene was not reached");
        worst = 0;
        for (int i = 2; i < 10; ++i) worst = std::max(worst, game.timedFrame());
        tenth = game.timedFrame();
    }
    state.counters["first_ms"] = first;
    state.counters["tenth_ms"] = tenth;
    state.counters["ratio"] = first / tenth;
    state.counters["worst_next_ms"] = worst;  // the slowest of frames 2 to 9
}
// One frame against one frame is at the mercy of a busy machine: each figure is the median of
// three plays, each with a renderer of its own so none finds another's sprites made.
BENCHMARK(BM_FirstAgainstTenthFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {1200, 2400}})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
