// Peak memory of one continuous game played by a script, as a child plays it: every frame
// drawn by SDL's software renderer into an offscreen window with the game's real sprite and
// text caches, every sound through SDL_mixer on its dummy driver, no screenshots. One
// script per process, so the peak read at the end is that play's alone.
// usage: thimble_roads_memory [--scenes] SCRIPT [WINDOW_WIDTH]   (3:2; 1200 unless given)
// --scenes also writes the resident and peak memory and the heap at every scene change to stderr.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "app/direct_start.h"
#include "app/options.h"
#include "app/temporary_settings.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script_runner.h"
#include "platform/posix/flat_heap.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/sdl_audio.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"

using namespace thimble;

namespace {

// This process's resident and peak memory, and what the heap holds in use and free (a
// gap between them is memory the allocator keeps but no one uses).
std::string residentNow() {
    std::ifstream status("/proc/self/status");
    std::string line, out;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) out += " " + line;
    struct mallinfo2 heap = mallinfo2();
    out += " heap in use " + std::to_string((heap.uordblks + heap.hblkhd) / 1024) + " kB, free " +
           std::to_string(heap.fordblks / 1024) + " kB";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    keepHeapFlat();  // as the game does, before any thread
    bool scenes = argc > 1 && std::strcmp(argv[1], "--scenes") == 0;
    argc -= scenes;
    argv += scenes;
    if (argc < 2 || argc > 3) {
        std::fputs("usage: thimble_roads_memory [--scenes] SCRIPT [WINDOW_WIDTH]\n", stderr);
        return 2;
    }
    const char* args[] = {"thimble", "--script", argv[1]};
    int exitCode = 0;
    std::optional<Options> o = parseOptions(3, args, exitCode);  // with the script's own options line
    if (!o) return exitCode;
    float width = argc == 3 ? std::strtof(argv[2], nullptr) : 1200;
    if (width < 120 || width > 8192) {
        std::fprintf(stderr, "thimble_roads_memory: a window width from 120 to 8192, not %s\n", argv[2]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::path assets = o->assets.empty() ? THIMBLE_SOURCE_ASSETS : o->assets;

    HeadlessPlatform platform;
    if (o->network >= 0) platform.setNetwork(o->network);
    SdlRenderer renderer(assets / "sprites", assets / "fonts", makeDesktopPngSpriteMaker(), true, {width, width * 2 / 3});
    renderer.setPaced(false);
    SdlAudio device(assets / "sounds");
    RecordedAudio audio(device);  // the scripts check what was heard
    TemporarySettings settings;
    EngineConfig config{assets, settings.file()};
    config.seed = o->seed;
    config.networkOverride = o->network;
    Engine engine(platform, renderer, audio, std::move(config));
    SimulatedAdsSdk ads(engine, o->ads);
    prepareDirectStart(engine, o->start);
    if (!engine.loadSceneNow(o->start)) return 2;
    int shown = -1;
    if (scenes)
        engine.addFrameHook([&] {
            if (engine.activeScene() == shown) return;
            shown = engine.activeScene();
            std::fprintf(stderr, "scene %d:%s\n", shown, residentNow().c_str());
        });
    ScriptResult r = runScript(engine, platform, o->script, false);
    if (!r.ok) {
        std::fprintf(stderr, "FAILED %s\n", r.failure.c_str());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);  // KiB
    return 0;
}
