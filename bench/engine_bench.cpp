// Engine speed: one headless frame of a busy scene, and loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/posix/flat_heap.h"

using namespace thimble;

namespace {

// Where dot `i` stands: rows of 25, at the same density however many there are.
Vec2 dotPosition(int i) { return {float(i % 25) * 0.4f - 5, float(i / 25) * 0.3f - 3}; }

// The same rows, stacked again from the bottom every 25 rows, so every dot is in view.
Vec2 dotInView(int i) { return dotPosition(i % 625) + Vec2{0.01f * float(i / 625), 0}; }

// A folder with one sprite and a scene of `count` sprite objects with hit boxes, one
// in ten reporting contacts.
std::filesystem::path makeAssets(int count, Vec2 (*position)(int) = dotPosition) {
    auto dir = std::filesystem::temp_directory_path() / ("thimble-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites" / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="18" fill="#fff"/></svg>)";
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        Vec2 at = position(i);
        objects.push_back({{"name", "Dot" + std::to_string(i)},
                           {"position", {at.x, at.y}},
                           {"components",
                            {{{"type", "SpriteView"}, {"sprite", "dot.svg"}, {"tint", "#FF6F61"}, {"order", i % 7}},
                             {{"type", "HitBox"}, {"size", {0.5, 0.4}}, {"reportContacts", i % 10 == 0}}}}});
    }
    std::ofstream(dir / "scenes" / "big.json") << nlohmann::json{{"objects", objects}}.dump();
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["big.json"]})";
    return dir;
}

struct World {
    HeadlessPlatform platform;
    HeadlessAudio audio;
    HeadlessRenderer renderer;
    std::unique_ptr<Engine> engine;
    explicit World(const std::filesystem::path& assets) {
        engine = std::make_unique<Engine>(platform, renderer, audio,
                                          EngineConfig{assets, assets / "settings.txt", 1, 2});
    }
};

void BM_FrameWith500SpritesAnd50Tweens(benchmark::State& state) {
    auto assets = makeAssets(500);
    World w(assets);
    w.engine->loadSceneNow(0);
    int n = 0;
    for (auto _ : state) {
        while (w.engine->tweens().running() < 50) {
            // A little way out, and back on the next round, so the dots keep their density
            // however long the benchmark runs instead of gathering on one spot.
            int i = n % 500;
            Vec2 home = dotPosition(i), to = (n++ / 500) % 2 ? home : home + Vec2{0.2f, 0.1f};
            SceneObject* o = w.engine->find("Dot" + std::to_string(i));
            w.engine->tweens().move(*o, {to.x, to.y, 0}, 0.5f).linear();
        }
        w.engine->frame();
    }
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_FrameWith500SpritesAnd50Tweens)->Unit(benchmark::kMicrosecond);

// The whole frame with touching boxes: it should grow in line with the sprites, not their square.
void BM_FrameWithSpritesAndContacts(benchmark::State& state) {
    int count = int(state.range(0));
    auto assets = makeAssets(count);
    World w(assets);
    w.engine->loadSceneNow(0);
    for (auto _ : state) w.engine->frame();
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_FrameWithSpritesAndContacts)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same with every sprite in view: the frame then grows with the sprites drawn.
void BM_FrameWithSpritesAllInView(benchmark::State& state) {
    auto assets = makeAssets(int(state.range(0)), dotInView);
    World w(assets);
    w.engine->loadSceneNow(0);
    for (auto _ : state) w.engine->frame();
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_FrameWithSpritesAllInView)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf500Objects(benchmark::State& state) {
    auto assets = makeAssets(500);
    World w(assets);
    for (auto _ : state) benchmark::DoNotOptimize(w.engine->loadSceneNow(0));
    std::filesystem::remove_all(assets);
}
BENCHMARK(BM_LoadSceneOf500Objects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    thimble::keepHeapFlat();  // as the game does, before any thread
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
