/*
 * Runs the main menu. start() makes the game manager unless is_Create says that was done, then
 * brings up the privacy question and an interstitial where they are due. update() turns the back
 * key into the exit panel when no other panel claims it, and ExitGame() takes the answer.
 */
#include "menus/main_script.h"

#include "ads/ads_script.h"
#include "ads/mob_ads_network.h"
#include "ads/privacy_answer.h"
#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "frame/store_link.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(MainScript);

void MainScript::start() {
    if (!is_Create) {
        if (SceneObject* manager = engine().instantiate(game_Manager)) engine().dontDestroyOnLoad(*manager);
        is_Create = true;
        // Must follow the instantiate: it works on GameManager::Instance() and does nothing when
        // there is none.
        GrownUpCorner::applySoundAtStart();
    }
    if (!privacyAnswered(engine().settings()) && start_privacy_Policy) start_privacy_Policy->show();
    // Coming home through the settings popup earns the player an interstitial.
    if (engine().networkReachability() != 0 && AdsScript::is_Ads) {
        engine().log().info("ok");
        if (MobAdsNetwork* ads = MobAdsNetwork::instance) ads->ShowInterstitial();
    }
}

void MainScript::update() {
    // The back key belongs to whatever panel is open.
    if (GameManager::is_Setting) return;
    if (privacy_Policy && privacy_Policy->activeSelf()) return;
    if (start_privacy_Policy && start_privacy_Policy->activeSelf()) return;
    if (parentalGate && parentalGate->holdsBackKey()) return;
    // isOpen() would not do here: if the corner updated first, it is already closed, and the same
    // press would also bring up the exit panel.
    if (grownUpCorner && grownUpCorner->holdsBackKey()) return;
    if (wardrobe && wardrobe->holdsBackKey()) return;
    if (!engine().backReleased() || !exit_Panel) return;
    exit_Panel->show();
    setExitCanvasLayer("Mold");
}

void MainScript::ExitGame(bool is_Active) {
    if (is_Active) engine().quit();
    else if (exit_Panel) exit_Panel->hide();
    setExitCanvasLayer("Default");
}

void MainScript::RateUs() {
    // The link is worked out now and carried by the callback, which therefore needs nothing from
    // this component when the check is passed.
    ParentalGate::through(parentalGate, [link = storeLink(rateUsLink)] { engine().openUrl(link); });
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

void MainScript::StartPrivacyOk() {
    // Clearing the flag below makes a second press play only the sound, so the ads are not
    // initialized again from here.
    if (GameManager::Ads_Intialize) {
        engine().settings().SetInt(PRIVACY, 1);
        if (MobAdsNetwork* ads = MobAdsNetwork::instance) ads->InitializeAds();
        GameManager::Ads_Intialize = false;
        if (start_privacy_Policy) start_privacy_Policy->hide();
        engine().log().info("initialize");
    }
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 1, clickedPosition());
}

// The play control answers the child's press like every other control.
void MainScript::SceneLoad(int scene) {
    leaveThroughLoading(scene, false, false);
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

void MainScript::setExitCanvasLayer(const char* layer) {
    // The layer belongs to the canvas directly above the exit panel; without a panel, a parent or
    // a canvas there, nothing changes.
    SceneObject* holder = exit_Panel ? exit_Panel->parent() : nullptr;
    if (UiCanvas* canvas = holder ? holder->get<UiCanvas>() : nullptr) canvas->sortingLayer = layer;
}

}  // namespace thimble
