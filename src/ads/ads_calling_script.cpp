/*
 * Turns each advert control into one call on the shared MobAdsNetwork, with no state of its own.
 * methods() registers the members by name, and the advert ones go through onManager(), which looks
 * the manager up again on each call. Scene changes go to the engine instead and need no manager.
 */
#include "ads/ads_calling_script.h"

#include "ads/mob_ads_network.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(AdsCallingScript);

namespace {
// Does nothing when no manager exists, so the controls can be pressed in a scene without one. The
// instance is not kept between calls, so a replaced manager is picked up by the next press.
template <class Op>
void onManager(Op op) {
    if (MobAdsNetwork* m = MobAdsNetwork::instance) op(*m);
}
}  // namespace

void AdsCallingScript::methods(Methods& m) {
    // The names are plain strings, so renaming a member does not change the name it is registered
    // under.
    m("ShowBanner", &AdsCallingScript::ShowBanner);
    m("HideBanner", &AdsCallingScript::HideBanner);
    m("ShowCustomBanner", &AdsCallingScript::ShowCustomBanner);
    m("HideCustomBanner", &AdsCallingScript::HideCustomBanner);
    m("ShowInterstitialAd", &AdsCallingScript::ShowInterstitialAd);
    m("ShowRewardedAd", &AdsCallingScript::ShowRewardedAd);
    m("ShowRewawrdedInterstitialAd", &AdsCallingScript::ShowRewawrdedInterstitialAd);
    m("ShowAppOpenAd", &AdsCallingScript::ShowAppOpenAd);
    m("ShowNativeAd", &AdsCallingScript::ShowNativeAd);
    m("HideNativeAd", &AdsCallingScript::HideNativeAd);
    m("ChangeScene", &AdsCallingScript::ChangeScene, sceneNumbers());
}

void AdsCallingScript::ShowBanner() { onManager([](MobAdsNetwork& m) { m.ShowBanner(); }); }
void AdsCallingScript::HideBanner() { onManager([](MobAdsNetwork& m) { m.HideBanner(); }); }
void AdsCallingScript::ShowCustomBanner() { onManager([](MobAdsNetwork& m) { m.ShowCustomBanner(); }); }
void AdsCallingScript::HideCustomBanner() { onManager([](MobAdsNetwork& m) { m.HideCustomBanner(); }); }
void AdsCallingScript::ShowInterstitialAd() { onManager([](MobAdsNetwork& m) { m.ShowInterstitial(); }); }
void AdsCallingScript::ShowRewardedAd() { onManager([](MobAdsNetwork& m) { m.ShowRewardedAd(); }); }
void AdsCallingScript::ShowRewawrdedInterstitialAd() {
    onManager([](MobAdsNetwork& m) { m.ShowRewardedInterstitialAd(); });
}
void AdsCallingScript::ShowAppOpenAd() { onManager([](MobAdsNetwork& m) { m.ShowAppOpenAd(); }); }
void AdsCallingScript::ShowNativeAd() { onManager([](MobAdsNetwork& m) { m.ShowNativeAd(); }); }
void AdsCallingScript::HideNativeAd() { onManager([](MobAdsNetwork& m) { m.HideNativeAd(); }); }
void AdsCallingScript::ChangeScene(int scene) { engine().requestScene(scene); }

}  // namespace thimble
