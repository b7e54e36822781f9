#include "app/ads_manager_start.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/mob_ads_network.h"
#include "platform/engine.h"

namespace thimble {

namespace {
constexpr const char* kManagerObject = "AdsManager";
}

void makeAdsManager(Engine& engine) {
    if (MobAdsNetwork::instance) return;
    std::filesystem::path file = engine.sceneFile(0);
    std::ifstream in(file);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        engine.log().error(file.string() + ": the loading screen cannot be read for its ads manager");
        return;
    }
    for (const auto& object : scene["objects"]) {
        if (object.value("name", "") != kManagerObject) continue;
        Template t{kManagerObject, std::make_shared<const nlohmann::json>(object), file.string()};
        if (SceneObject* manager = engine.instantiate(t)) manager->setName(kManagerObject);
        return;
    }
    engine.log().error(file.string() + ": no object \"AdsManager\" in the loading screen");
}

}  // namespace thimble
