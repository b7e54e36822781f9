/*
 * Reads the object named kManagerObject from scene 0's file as a template and instantiates it
 * under that same name, unless an instance already exists. A missing scene file or template is
 * logged, and the run goes on without a manager.
 */
#include "app/ads_manager_start.h"

#include "ads/mob_ads_network.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"

namespace thimble {

namespace {
constexpr const char* kManagerObject = "AdsManager";
}

void makeAdsManager(Engine& engine) {
    // Without a build list nothing can start, and its own error has said why.
    if (MobAdsNetwork::instance || engine.sceneIndices().max < 0) return;
    std::filesystem::path file = engine.sceneFile(0);
    if (file.empty()) {
        engine.log().error("scene 0 has no scene file, so the ads manager cannot be made");
        return;
    }
    std::string error;
    // An empty template means failure, and error then carries the reason for the log.
    Template t = SceneLoader(engine, engine.assets()).rootObject(file, kManagerObject, error);
    if (!t) {
        engine.log().error(error + " (the ads manager is made from it)");
        return;
    }
    if (SceneObject* manager = engine.instantiate(t)) manager->setName(kManagerObject);
}

}  // namespace thimble
