/*
 * Checks the target before touching shared state, so a refused request leaves AdsScript::is_Ads,
 * GameManager::showAds and LoadingScene::sceneIndex as they were. The loading screen's target is
 * stored before scene 0 is requested.
 */
#include "frame/scene_flow.h"

#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/engine.h"

namespace thimble {

void leaveThroughLoading(int target, bool showAds, bool playClick) {
    if (!engine().checkSceneRequest(target)) return;
    AdsScript::is_Ads = false;
    GameManager::showAds = showAds;
    LoadingScene::sceneIndex = target;
    engine().requestScene(0);
    if (!playClick) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->ButtonSound(4, 0, clickedPosition());
}

void leaveDirectly(int target) {
    if (!engine().checkSceneRequest(target)) return;
    AdsScript::is_Ads = false;
    engine().requestScene(target);
}

}  // namespace thimble
