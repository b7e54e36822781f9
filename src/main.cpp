// Thimble: the desktop game, and the headless runner for scripts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/direct_start.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_runner.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/user_paths.h"

using namespace thimble;

namespace {

struct Options {
    bool headless = false, quitAfterFirstFrame = false, offscreen = false;
    std::string script, settings, assets;
    unsigned seed = 1;
    int network = -1, start = 0;
    SimulatedAdsBehaviour ads;
};

void usage() {
    std::puts(
        "usage: thimble [--headless] [--script FILE] [--settings PATH] [--assets DIR] [--seed N]\n"
        "               [--network 0|1|2] [--start N] [--offscreen] [--quit-after-first-frame]\n"
        "               [--ads fill|nofill|fail-first:N|slow|noshow|close-early|close-late]");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--quit-after-first-frame") o.quitAfterFirstFrame = true;
        else if (a == "--script" && (v = value())) o.script = v;
        else if (a == "--settings" && (v = value())) o.settings = v;
        else if (a == "--assets" && (v = value())) o.assets = v;
        else if (a == "--seed" && (v = value())) o.seed = unsigned(std::strtoul(v, nullptr, 10));
        else if (a == "--network" && (v = value())) o.network = std::atoi(v);
        else if (a == "--start" && (v = value())) o.start = std::atoi(v);
        else if (a == "--ads" && (v = value())) {
            auto ads = parseAdsBehaviour(v);
            if (!ads) { std::fprintf(stderr, "unknown --ads mode %s\n", v); usage(); return false; }
            o.ads = *ads;
        }
        else if (a == "--help") { usage(); std::exit(0); }
        else { std::fprintf(stderr, "unknown option %s\n", a.c_str()); usage(); return false; }
    }
    if (o.network > 2 || o.network < -1) { std::fputs("--network takes 0, 1 or 2\n", stderr); return false; }
    return true;
}

std::filesystem::path findAssets(const Options& o, const char* argv0) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("THIMBLE_ASSETS")) return env;
    std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
    if (std::filesystem::exists(beside / "scenes")) return beside;
    return THIMBLE_SOURCE_ASSETS;
}

bool startScene(Engine& engine, int scene) {
    if (scene != 0) prepareDirectStart(engine, scene);
    return engine.loadSceneNow(scene);
}

int runHeadless(const Options& o, EngineConfig config) {
    HeadlessPlatform platform;
    if (o.network >= 0) platform.setNetwork(o.network);
    HeadlessAudio audio;
    HeadlessRenderer renderer(makeOffscreenPngRenderer(config.assets));
    Engine engine(platform, renderer, audio, std::move(config));
    SimulatedAdsSdk ads(engine, o.ads);
    engine.log().setEcho(std::getenv("THIMBLE_LOG") != nullptr);
    if (!startScene(engine, o.start)) {
        for (auto& l : engine.log().lines()) std::fprintf(stderr, "%s\n", l.text.c_str());
        return 2;
    }
    if (o.script.empty()) {
        engine.frame();
        return 0;
    }
    ScriptResult r = runScript(engine, platform, o.script);
    if (!r.ok) {
        std::fprintf(stderr, "FAILED %s\n", r.failure.c_str());
        return 1;
    }
    std::printf("script passed: %s\n", o.script.c_str());
    return 0;
}

int runWindowed(const Options& o, EngineConfig config) {
    SdlBackend sdl = makeSdlBackend(config.assets, o.offscreen);
    if (!sdl.renderer) return 2;
    Engine engine(*sdl.platform, *sdl.renderer, *sdl.audio, std::move(config));
    SimulatedAdsSdk ads(engine, o.ads);
    engine.log().setEcho(true);
    if (!startScene(engine, o.start)) return 2;
    if (o.quitAfterFirstFrame) {
        engine.frame();
        return 0;
    }
    engine.runUntilQuit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    EngineConfig config;
    config.assets = findAssets(o, argv[0]);
    config.settingsFile = o.settings.empty() ? defaultSettingsFile() : std::filesystem::path(o.settings);
    config.seed = o.seed;
    config.networkOverride = o.network;
    if (o.headless || !o.script.empty()) return runHeadless(o, std::move(config));
    if (!o.offscreen && !displayAvailable()) {
        std::puts("No display found: play with `xvfb-run -a scripts/play.sh`, or headless with `build/thimble --headless --script FILE`.");
        return 0;
    }
    return runWindowed(o, std::move(config));
}
