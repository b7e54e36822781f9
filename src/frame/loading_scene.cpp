#include "frame/loading_scene.h"

#include "ads/mob_ads_network.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(LoadingScene);

void LoadingScene::start() {
    bool reachable = engine().networkReachability() != 0;
    bool notice = GameManager::showAds && reachable;
    // The notice promises an advert: the ads manager says whether the next scene shows one.
    // Offline it announces none, so an interstitial cannot follow when the network comes back.
    if (MobAdsNetwork::instance) notice = MobAdsNetwork::instance->AnnounceInterstitial(notice, sceneIndex);
    if (notice) GameManager::showAds = false;  // otherwise the flag waits for the next visit
    if (numText) numText->SetActive(!notice);
    if (adsText) adsText->SetActive(notice);
    isOk = true;
    engine().prepareScene(sceneIndex);  // its sprites are made ready while the bar fills
    if (base_Loading) engine().tweens().move(*base_Loading, {1.55f, -1.72f, 0}, 2.7f).linear();
    SettingsStore& settings = engine().settings();
    if (settings.GetInt("Privacy") == 1) {
        settings.SetInt("Privacy", 2);
        engine().log().info("Load");
    }
}

void LoadingScene::update() {
    if (asked_) {
        if (*asked_ != kMainMenu) leave(kMainMenu);
        else asked_.reset();  // the menu itself failed: nowhere better to go
        return;
    }
    if (!isOk) return;
    SpriteView* bar = FillingBar ? FillingBar->get<SpriteView>() : nullptr;
    if (!bar) return;
    float w = bar->size().x;
    if (w < kFullWidth) {
        bar->setWidth(w + kGrowthPerSecond * engine().time().deltaTime);
        return;
    }
    if (ads_Script && ads_Script->banner) {
        ads_Script->banner = false;
        if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
    }
    isOk = false;
    bar->setWidth(kFullWidth);
    leave(sceneIndex);
}

// A refused request leaves at once; a load that fails shows as this screen's next update.
void LoadingScene::leave(int scene) {
    asked_ = scene;
    if (!engine().requestScene(scene) && scene != kMainMenu) leave(kMainMenu);
}

}  // namespace thimble
