#include "frame/direct_start.h"

#include "frame/game_manager.h"
#include "platform/engine.h"

namespace thimble {

namespace {
// What the main menu does on its first start in a run.
void makeGameManager(Engine& engine) {
    if (engine.findObjectOfType<GameManager>()) return;
    if (SceneObject* gm = engine.instantiate(engine.loadTemplate("game_Manager"))) engine.dontDestroyOnLoad(*gm);
}
}  // namespace

// Scenes 0 and 1 make what they need themselves; later scenes expect the persistent
// objects of the menu: the game manager, and the ads manager next to it.
void prepareDirectStart(Engine& engine, int scene) {
    if (scene <= 1) return;
    makeGameManager(engine);
}

}  // namespace thimble
