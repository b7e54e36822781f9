#include "ads/ads_script.h"

#include "ads/mob_ads_network.h"
#include "ads/privacy_answer.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(AdsScript);

namespace {
constexpr int kLoadingScene = 0, kMainMenu = 1, kMaxiDecoration = 8, kSareeDecoration = 11;
}

void AdsScript::awake() {
    // The camera's 1.5 aspect is fixed by the engine; one finger is all a child needs.
    engine().setMultiTouch(false);
}

void AdsScript::start() {
    GameController::Counter = 0;
    GameController::stop = false;
    GameManager::is_Setting = false;
    int scene = engine().activeScene();
    // Set before the tests below, so the main menu already counts itself. A loading screen that
    // runs before the first main menu gets neither a button placement nor adverts.
    if (scene == kMainMenu) is_Active = true;
    if (is_Active) placeSettingButton(scene);
    bool reachable = engine().networkReachability() != 0;
    if (scene == kMainMenu && reachable) startAdvertising();
    // Initialisation may still be running at this point. The manager remembers a banner request
    // made too early and applies it once the banner has loaded.
    if (is_Active && reachable) requestSceneAdverts(scene);
}

void AdsScript::placeSettingButton(int scene) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (scene == kLoadingScene) {
        manager->SettingButton(false, {0, 0});
        return;
    }
    // Menus and decorations keep the popup short: only the sound and music faces.
    bool shortPopup = scene == kMainMenu || scene == kSareeDecoration || scene == kMaxiDecoration;
    manager->SettingButton(true, shortPopup ? Vec2{-45, -100} : Vec2{-45, -130});
    SceneObject* entries = manager->setting_Popup ? manager->setting_Popup->child(0) : nullptr;
    if (!entries) return;
    for (int i = 0; i < entries->childCount(); ++i) {
        SceneObject& entry = *entries->child(i);
        // The first four entries stay in both layouts and only change height, keeping their x;
        // entries from index 4 on are switched off in the short popup. Scene 8, for example, gives
        // y = -20 and hides entry 4, while scene 3 gives y = 20 and shows it.
        if (i < 4) entry.setLocalPosition({entry.localPosition().x, shortPopup ? -20.0f : 20.0f, 0});
        else entry.SetActive(!shortPopup);
    }
}

void AdsScript::startAdvertising() {
    SettingsStore& settings = engine().settings();
    if (!privacyAnswered(settings)) {
        engine().log().info("Not initialize");
        return;
    }
    if (!GameManager::Ads_Intialize) return;
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
    settings.SetInt("Privacy", 1);
    GameManager::Ads_Intialize = false;
    engine().log().info("initialize");
}

void AdsScript::requestSceneAdverts(int scene) {
    if (is_Banner) {
        banner = true;
        engine().log().info("ok");
        // The loading bar hides the banner at its end; a scene that carries one brings it back.
        if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
    }
    if (scene != ads_ID) return;
    // The scene's one advert: its interstitial, or the banner when none may go up.
    bool shown = false;
    if (!is_Ads) {
        engine().log().info("ok");
        shown = MobAdsNetwork::instance && MobAdsNetwork::instance->ShowInterstitialIfAllowed();
    }
    if (!shown && !is_Banner && MobAdsNetwork::instance) {
        banner = true;
        MobAdsNetwork::instance->ShowBanner();
    }
}

}  // namespace thimble
