#include "ads/rewarded_ads.h"

#include "ads/mob_ads_network.h"
#include "platform/engine.h"
#include "platform/list_entry.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(RewardedAds);

std::string RewardedAds::key(int index) { return std::string(REWARDED) + std::to_string(index); }

// The lock goes and the item's button (on the lock's parent) takes touches again.
void RewardedAds::unlock(int index) {
    SceneObject* lock = objectAt(rewarded, index);
    if (!lock) return;
    if (UiButton* button = lock->parent() ? lock->parent()->get<UiButton>() : nullptr) button->interactable = true;
    lock->hide();
}

// Counting starts at 1: an unlock of item 0 lasts only until the screen is left.
void RewardedAds::GetActiveRewarded() {
    SettingsStore& settings = engine().settings();
    for (int i = 1; i < int(rewarded.size()); ++i) {
        if (settings.GetInt(key(i)) != i) continue;
        unlock(i);
        if (watchVideo_Popup) watchVideo_Popup->hide();
    }
}

void RewardedAds::ShowVideoAdPopUp(int index) {
    id = index;
    if (watchVideo_Popup) watchVideo_Popup->show();
}

void RewardedAds::OnNoButtonPressed(bool isTrue) {
    const ObjRef& popup = isTrue ? watchVideo_Popup : nointernet;
    if (popup) popup->hide();
}

void RewardedAds::ShowRewardedAd() {
    if (!MobAdsNetwork::instance) return;
    // The answer may come after this screen is gone: the handle then reads as none.
    CompRef<RewardedAds> self(this);
    MobAdsNetwork::instance->ShowRewardedAd(
        [self] {
            if (self) self->RewardSuccessfull();
        },
        [self] {
            if (self) self->RewardFailed();
        });
}

void RewardedAds::RewardSuccessfull() {
    if (watchVideo_Popup) watchVideo_Popup->hide();
    unlock(id);
    engine().settings().SetInt(key(id), id);
}

void RewardedAds::RewardFailed() {
    if (watchVideo_Popup) watchVideo_Popup->hide();
    if (!nointernet) return;
    nointernet->show();
    SceneObject* messages = nointernet->child(0);
    if (!messages) return;
    bool online = engine().networkReachability() != 0;
    if (SceneObject* offline = messages->child(0)) offline->SetActive(!online);
    if (SceneObject* noVideo = messages->child(1)) noVideo->SetActive(online);
}

}  // namespace thimble
