#pragma once
// The game's shared statics live for the whole test binary: this puts every one of them
// back at the value a fresh run starts with.
#include "ads/ads_script.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"

namespace thimble::test {

inline void resetSharedState() {
    GameController::Counter = 0;
    GameController::mapScene_Id = 0;
    GameController::stop = false;
    GameController::isRate_US = false;
    GameManager::showAds = false;
    GameManager::Ads_Intialize = true;
    GameManager::is_Setting = false;
    GameManager::cloth_Id = 0;
    LoadingScene::sceneIndex = 1;
    AdsScript::is_Ads = false;
    AdsScript::is_Active = false;
}

}  // namespace thimble::test
