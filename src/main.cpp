// Thimble: the desktop game, and the headless runner for scripts.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/direct_start.h"
#include "app/entropy_seed.h"
#include "app/options.h"
#include "app/settings_copy.h"
#include "app/stop_signals.h"
#include "app/temporary_settings.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/play_recorder.h"
#include "platform/headless/script_runner.h"
#include "platform/posix/flat_heap.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "platform/sdl_common/sprite_maker.h"

// The port, chosen once: the browser's or the desktop's backend.
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#else
#include "platform/sdl/desktop_backend.h"
#endif

using namespace thimble;

namespace {

#ifdef __EMSCRIPTEN__
SdlBackend makeBackend(const std::filesystem::path& assets, bool) { return makeWebBackend(assets); }
std::unique_ptr<SpriteMaker> makePngSpriteMaker() { return makeWebSpriteMaker(); }
bool canShowWindow() { return true; }
#else
SdlBackend makeBackend(const std::filesystem::path& assets, bool offscreen) {
    return makeDesktopBackend(assets, offscreen);
}
std::unique_ptr<SpriteMaker> makePngSpriteMaker() { return makeDesktopPngSpriteMaker(); }
bool canShowWindow() { return displayAvailable(); }
#endif

// A path from the options or from THIMBLE_ASSETS is taken unchecked, in that order. The folder
// beside the program must contain `scenes` to be chosen: build/thimble looks for
// build/assets/scenes. Otherwise the folder fixed at build time is used.
std::filesystem::path findAssets(const Options& o, const char* argv0) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("THIMBLE_ASSETS")) return env;
    std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
    if (std::filesystem::exists(beside / "scenes")) return beside;
    return THIMBLE_SOURCE_ASSETS;
}

// Loads the first scene; 2 when the run cannot start.
int startScene(Engine& engine, int scene) {
    if (engine.sceneFile(scene).empty()) {
        std::fprintf(stderr, "thimble: --start %d: the build list has no scene %d\n", scene, scene);
        return 2;
    }
    prepareDirectStart(engine, scene);
    // Zero means started, so callers can treat a nonzero result as the exit code to return.
    return engine.loadSceneNow(scene) ? 0 : 2;
}

int runHeadless(const Options& o, EngineConfig config) {
    HeadlessPlatform platform;
    if (o.network >= 0) platform.setNetwork(o.network);
    HeadlessAudio audio;
    HeadlessRenderer renderer(makeOffscreenPngRenderer(config.assets, makePngSpriteMaker()));
    platform.setQuitWhen([] { return stopSignal() != 0; });
    config.logEcho = std::getenv("THIMBLE_LOG") ? LogEcho::All : LogEcho::Errors;
    Engine engine(platform, renderer, audio, std::move(config));
    SimulatedAdsSdk ads(engine, o.ads);
    if (int failed = startScene(engine, o.start)) return failed;
    if (o.script.empty()) {
        engine.frame();
        return 0;
    }
    ScriptResult r = runScript(engine, platform, o.script, !o.noScreenshots);
    if (int signal = stopSignal()) {
        std::fprintf(stderr, "thimble: stopped by signal %d\n", signal);
        return 128 + signal;
    }
    if (!r.ok) {
        std::fprintf(stderr, "FAILED %s\n", r.failure.c_str());
        return 1;
    }
    std::printf("script passed: %s\n", o.script.c_str());
    return 0;
}

// What a replay needs on its first line to start as this run did, the settings included:
// they are copied beside the recording before the game can change them, and named from
// the recording's folder. The assets are the replay's command line's to choose.
std::string replayOptions(const Options& o, const std::filesystem::path& settings, const std::string& language) {
    std::string s = "--start " + std::to_string(o.start) + " --seed " + std::to_string(o.seed) + " --ads " + o.adsMode;
    if (o.network >= 0) s += " --network " + std::to_string(o.network);
    s += " --lang " + language;
    std::error_code error;
    const std::filesystem::path copy = o.record + ".settings";
    if (std::filesystem::is_regular_file(settings, error) && writeSettingsCopy(settings, copy))
        s += " --settings-from " + copy.filename().string();
    return s;
}

int runWindowed(const Options& o, EngineConfig config) {
    SdlBackend sdl = makeBackend(config.assets, o.offscreen);
    if (!sdl.renderer) return 2;
    std::optional<PlayRecorder> recorder;
    Platform* platform = sdl.platform.get();
    if (config.settingsFile.empty()) config.settingsFile = defaultSettingsFile(platform->userDataFolder());
    if (config.language.empty())  // chosen here, so that a recording replays in it
        config.language = pickLanguage(platform->preferredLanguages(), textLanguages(config.assets / "texts"));
    if (!o.record.empty()) {
        platform = &recorder.emplace(*sdl.platform, *sdl.renderer, o.record, replayOptions(o, config.settingsFile, config.language),
                                     o.network < 0);
        if (!recorder->ok()) {
            std::fprintf(stderr, "thimble: cannot write the recording %s\n", o.record.c_str());
            return 2;
        }
    }
    config.logEcho = LogEcho::All;
    Engine engine(*platform, *sdl.renderer, *sdl.audio, std::move(config));
    engine.log().info("seed " + std::to_string(o.seed));  // a report replays with --seed N
    SimulatedAdsSdk ads(engine, o.ads);
    if (int failed = startScene(engine, o.start)) return failed;
    try {
        if (o.quitAfterFirstFrame) engine.frame();
        else engine.runUntilQuit();
    } catch (const std::runtime_error& e) {  // the window cannot be drawn into
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    keepHeapFlat();  // before any thread: every one of them then allocates from the one heap
    int exitCode = 0;
    std::optional<Options> o = parseOptions(argc, argv, exitCode);
    if (!o) return exitCode;
    if (o->scriptHelp) {
        std::fputs(scriptHelp().c_str(), stdout);
        return 0;
    }
    bool headless = o->headless || !o->script.empty();
    // A start in a window or the browser differs every time (a child cannot learn the
    // grown-up check); scripts and tests keep the fixed default, and a recording names its seed.
    if (!headless && !o->seedGiven) o->seed = entropySeed();
    // Before SDL starts: it then leaves these alone instead of turning them into a quit
    // that no headless run reads.
    if (headless) stopOnSignals();
    EngineConfig config;
    config.assets = findAssets(*o, argv[0]);
    config.seed = o->seed;
    config.networkOverride = o->network;
    config.language = o->lang;
    std::optional<TemporarySettings> temporary;
    if (!o->settings.empty()) {
        config.settingsFile = o->settings;
    } else if (headless) {
        config.settingsFile = temporary.emplace().file();
        if (config.settingsFile.empty()) {
            std::fputs("thimble: no temporary folder for the settings; give --settings FILE\n", stderr);
            return 2;
        }
        if (!o->settingsFrom.empty()) {
            std::string settings;
            if (std::string why = readSettingsCopy(o->settingsFrom, o->settingsFromScript, settings); !why.empty()) {
                std::fprintf(stderr, "thimble: --settings-from %s: %s\n", o->settingsFrom.c_str(), why.c_str());
                return 2;
            }
            if (!temporary->startWith(settings)) {
                std::fprintf(stderr, "thimble: cannot copy %s to a temporary file\n", o->settingsFrom.c_str());
                return 2;
            }
        }
        std::fprintf(stderr, "thimble: settings go to a fresh temporary file, %s%s%s (--settings FILE keeps them)\n",
                     config.settingsFile.c_str(), o->settingsFrom.empty() ? "" : ", copied from ",
                     o->settingsFrom.c_str());
    }
    if (headless) return runHeadless(*o, std::move(config));
    if (!o->offscreen && !canShowWindow()) {
        std::puts("No display found: play with `xvfb-run -a scripts/play.sh`, or headless with `build/thimble --headless --script FILE`.");
        return 0;
    }
    return runWindowed(*o, std::move(config));
}
