/*
 * Stores 1 under "SELECTION1" in the settings, sets the loading screen's next target and requests
 * the given scene directly.
 */
#include "frame/game_controller.h"

#include <string>

#include "frame/loading_scene.h"
#include "platform/engine.h"

namespace thimble {

void GameController::SceneLoad(int scene) {
    selectionIndex = 1;
    engine().settings().SetInt("SELECTION" + std::to_string(selectionIndex), 1);
    LoadingScene::sceneIndex = 2;
    engine().requestScene(scene);
}

}  // namespace thimble
