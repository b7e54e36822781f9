#pragma once
// Locked items of a screen: each lock sits on its item's button. Tapping a lock opens a
// popup offering a rewarded video; an earned reward hides the lock, makes the button
// usable and stores the unlock ("REWARDED" + index = index), so that the item comes back
// unlocked at the next start of the screen. With no video to show, a failure popup says
// why: offline (message 0) or no video (message 1).
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class RewardedAds : public Component {
public:
    THIMBLE_TYPE(RewardedAds)
    void fields(Fields& f) override {
        f("watchVideo_Popup", watchVideo_Popup);
        f("nointernet", nointernet);
        f("rewarded", rewarded);
        f("id", id);
    }
    void methods(Methods& m) override {
        m("ShowVideoAdPopUp", &RewardedAds::ShowVideoAdPopUp, [this] { return IntRange{0, int(rewarded.size()) - 1}; });
        m("OnNoButtonPressed", &RewardedAds::OnNoButtonPressed);
        m("ShowRewardedAd", &RewardedAds::ShowRewardedAd);
        m("RewardSuccessfull", &RewardedAds::RewardSuccessfull);
        m("RewardFailed", &RewardedAds::RewardFailed);
    }
    void start() override { GetActiveRewarded(); }

    void GetActiveRewarded();             // restores the stored unlocks (items 1 and up)
    void ShowVideoAdPopUp(int index);     // a lock was tapped
    void OnNoButtonPressed(bool isTrue);  // closes the video popup (true) or the failure popup
    void ShowRewardedAd();                // the popup's watch control
    void RewardSuccessfull();             // the reward was earned
    void RewardFailed();                  // no video could be shown

    static constexpr const char* REWARDED = "REWARDED";

    ObjRef watchVideo_Popup;
    ObjRef nointernet;                    // child 0 holds the offline (0) and no-video (1) messages
    std::vector<ObjRef> rewarded;         // the locks; each lock's parent carries its item's button
    int id = 0;                           // the item whose popup is open

private:
    static std::string key(int index);
    void unlock(int index);
};

}  // namespace thimble
