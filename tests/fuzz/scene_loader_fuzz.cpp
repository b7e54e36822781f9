// Any text given to the scene loader as a scene file, or as a template, gives objects or
// one error naming the file; it never crashes, hangs or leaks.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/json_text.h"
#include "platform/scene_loader.h"

namespace {

constexpr const char* kFile = "fuzzed.json";

struct Game {
    thimble::HeadlessPlatform platform;
    thimble::HeadlessRenderer renderer;
    thimble::HeadlessAudio audio;
    thimble::Engine engine{platform, renderer, audio, config()};

    static thimble::EngineConfig config() {
        thimble::EngineConfig c;
        c.assets = THIMBLE_SOURCE_ASSETS;
        c.settingsFile = std::filesystem::temp_directory_path() / "thimble-fuzz-settings";
        return c;
    }
};

void mustNameTheFile(const thimble::LoadResult& r) {
    if (!r && r.error.rfind(kFile, 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    thimble::SceneLoader loader(game.engine, game.engine.assets());
    mustNameTheFile(loader.loadText(text, kFile));
    // A prefab is one object: read it as the template it would be.
    nlohmann::json j;
    std::string error;
    if (thimble::parseJsonText(text, kFile, j, error) && j.is_object()) {
        thimble::Template t{"Fuzzed", std::make_shared<const nlohmann::json>(std::move(j)), kFile};
        mustNameTheFile(loader.instantiate(t));
    }
    return 0;
}
