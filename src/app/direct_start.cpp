#include "app/direct_start.h"

#include "ads/mob_ads_network.h"
#include "app/ads_manager_start.h"
#include "frame/game_manager.h"
#include "menus/main_script.h"
#include "platform/engine.h"

namespace thimble {

namespace {
// What the main menu does on its first start in a run.
void makeGameManager(Engine& engine) {
    if (engine.findObjectOfType<GameManager>()) return;
    if (SceneObject* gm = engine.instantiate(engine.loadTemplate("game_Manager"))) engine.dontDestroyOnLoad(*gm);
    MainScript::is_Create = true;
}
}  // namespace

// Scene 0 makes what it needs itself; later scenes expect the persistent objects of the
// earlier ones: the ads manager of scene 0 and, past the menu, the game manager.
void prepareDirectStart(Engine& engine, int scene) {
    if (scene == 0) return;
    makeAdsManager(engine);
    if (scene == 1) return;
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->pastTheNotice = true;
    makeGameManager(engine);
}

}  // namespace thimble
