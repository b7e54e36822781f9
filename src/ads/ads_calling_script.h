#pragma once
// A panel of controls that try every advert of the ads manager by hand.
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class AdsCallingScript : public Component {
public:
    THIMBLE_TYPE(AdsCallingScript)
    void methods(Methods& m) override;
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowRewawrdedInterstitialAd();
    void ShowAppOpenAd();
    void ShowNativeAd();
    void HideNativeAd();
    void ChangeScene(int scene);  // straight to the scene, without the loading screen
};

}  // namespace thimble
