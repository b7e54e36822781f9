/*
 * Runs the ads SDK for the whole game from one surviving object. InitializeAds waits for the
 * privacy answer and for a network, then starts the SDK, whose completion callback preloads the
 * formats in use. From then on the format slots do the loading and showing, while this code
 * supplies what they share: request tags, the gap between full-screen adverts and the hand-over to
 * the frame thread. The update step fills in an arrived native advert and tells both banners
 * whether something covers them.
 */
#include "ads/mob_ads_network.h"

#include <algorithm>

#include "ads/banner_cover.h"
#include "ads/privacy_answer.h"
#include "frame/store_link.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(MobAdsNetwork);

void MobAdsNetwork::fields(Fields& f) {
    f("statusOfBanner", statusOfBanner);
    f("statusOfCustomBanner", statusOfCustomBanner);
    f("nativeAdCanvas", nativeAdCanvas);
    f("BannerID", BannerID);
    f("CustomBannerID", CustomBannerID);
    f("RewardedVideoId", RewardedVideoId);
    f("RewardedInterstitialId", RewardedInterstitialId);
    f("AppOpenId", AppOpenId);
    f("NativeId", NativeId);
    f("PackageName", PackageName);
    f("InterstitialIds", InterstitialIds);
    f("bannerUsed", bannerUsed);
    f("customBannerUsed", customBannerUsed);
    f("intersitialUsed", intersitialUsed);
    f("rewardedAdUsed", rewardedAdUsed);
    f("rewardedInterstitialUsed", rewardedInterstitialUsed);
    f("appOpenAdUsed", appOpenAdUsed);
    f("nativeAdUsed", nativeAdUsed);
    f("adNativePanel", adNativePanel);
    f("adIcon", adIcon);
    f("adChoices", adChoices);
    f("adHeadline", adHeadline);
    f("adCallToAction", adCallToAction);
    f("adAdvertiser", adAdvertiser);
    f("childDirectedTreatment", childDirectedTreatment);
    f("underAgeOfConsent", underAgeOfConsent);
    f("nonPersonalizedAds", nonPersonalizedAds);
    f("minimumFullScreenGap", minimumFullScreenGap);
    f("adsBeforePrivacyAnswer", adsBeforePrivacyAnswer);
}

void MobAdsNetwork::methods(Methods& m) {
    m("InitializeAds", &MobAdsNetwork::InitializeAds);
    m("ShowBanner", &MobAdsNetwork::ShowBanner);
    m("HideBanner", &MobAdsNetwork::HideBanner);
    m("ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner);
    m("HideCustomBanner", &MobAdsNetwork::HideCustomBanner);
    m("ShowInterstitial", &MobAdsNetwork::ShowInterstitial);
    // The cast picks the overload without arguments, since the name alone would be ambiguous.
    m("ShowRewardedAd", static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::ShowRewardedAd));
    m("ShowRewardedInterstitialAd", &MobAdsNetwork::ShowRewardedInterstitialAd);
    m("ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd);
    m("ShowNativeAd", &MobAdsNetwork::ShowNativeAd);
    m("HideNativeAd", &MobAdsNetwork::HideNativeAd);
    m("RateUs", &MobAdsNetwork::RateUs);
}

MobAdsNetwork::~MobAdsNetwork() {
    // A duplicate destroyed by awake must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

AdsSdk* MobAdsNetwork::sdk() const { return engine().adsSdk(); }

bool MobAdsNetwork::reachable() const { return engine().networkReachability() != 0; }

void MobAdsNetwork::awake() {
    // The first manager wins and outlives scene changes; a later copy only asks for its own
    // destruction and gets no frame queue.
    if (instance == nullptr) {
        engine().dontDestroyOnLoad(object());
        instance = this;
        frameQueue_ = makeFrameQueue(engine());
    } else {
        engine().destroy(object());
    }
}

void MobAdsNetwork::start() {
    if (instance && !instance->initialized) {
        if (PackageName.empty()) engine().log().error("Enter a valid package name in inspector view!");
        else engine().log().info("Package Name IS :" + PackageName);
    }
    interstitial.restart();
    if (adNativePanel) adNativePanel->SetActive(false);
    InitializeAds();
}

void MobAdsNetwork::update() {
    if (nativeAdLoaded) applyNativeAd();
    // Worked out afresh on each update, so the banners learn of a closed panel or advert without
    // anyone having to report it.
    bool covered = BannerCover::anyOpen() ||
                   std::any_of(slots_.begin(), slots_.end(), [](const FormatSlot* s) { return s->onScreen; });
    bannerView.cover(covered);
    customBannerView.cover(covered);
}

// ---- start-up ----

bool MobAdsNetwork::mayStart() const {
    return adsBeforePrivacyAnswer || pastTheNotice || privacyAnswered(engine().settings());
}

void MobAdsNetwork::InitializeAds() {
    if (initialized) return;
    // Nothing is scheduled here, so somebody must call again after the answer; AdsScript does so
    // when the main menu starts.
    if (!mayStart()) {
        engine().log().info("Adverts wait for the privacy answer");
        return;
    }
    if (reachable()) {
        if (!sdk()) return;
        sdk()->initialize(handedOver<const InitializationStatus&>(&MobAdsNetwork::OnInitializationComplete));
        sdk()->setiOSAppPauseOnBackground(true);
    } else {
        engine().routines().start(object(), InitializeWithTimeDelay());
    }
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // The flag means a wait is already running. A second routine ends here, so repeated offline
    // calls leave a single retry pending.
    if (initializedCalled) {
        co_await WaitReal(0);
        co_return;
    }
    initializedCalled = true;
    co_await WaitReal(5);
    // Cleared before the retry: if the network is still away, InitializeAds starts a new routine,
    // which would give up at once on finding the flag set. Offline from second 0, the tries
    // therefore come at about 5, 10 and 15 seconds.
    initializedCalled = false;
    InitializeAds();
}

void MobAdsNetwork::OnInitializationComplete(const InitializationStatus&) {
    initialized = true;
    // Preloading follows the order of slots_, and formats whose used flag is off are skipped.
    for (FormatSlot* slot : slots_)
        if (slot->used) slot->preload();
}

// The tag fields are read for each request, so a change reaches only adverts requested afterwards.
AdRequest MobAdsNetwork::CreateAdRequest() {
    AdRequest request;
    request.tagForChildDirectedTreatment = childDirectedTreatment;
    request.tagForUnderAgeOfConsent = underAgeOfConsent;
    request.nonPersonalizedAds = nonPersonalizedAds;
    return request;
}

// ---- the gap between full-screen adverts ----

bool MobAdsNetwork::fullScreenGapPassed() const {
    // With a gap of 60 and the last advert at second 100, second 159 is too early and second 160
    // passes. Before the first advert there is nothing to wait for.
    return minimumFullScreenGap <= 0 || !lastFullScreenAt_ ||
           engine().time().realTime - *lastFullScreenAt_ >= minimumFullScreenGap;
}

bool MobAdsNetwork::admitFullScreen(const char* advert, bool allowed) {
    if (!allowed) {
        engine().log().info(std::string(advert) + " held back");
        return false;
    }
    // The gap counts from admission, not from the closing of the advert, so call this only when an
    // advert is about to go up. Adverts that ignore the gap still restart it for the others.
    lastFullScreenAt_ = engine().time().realTime;
    return true;
}

// ---- rewarded videos ----

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // Stored before showing because OnSuccess reads the action later, when the reward arrives.
    // Each call replaces the previous pair, and either action may be empty.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewardedAd.showIfLoaded()) return;
    // Read before loadAgain, so that the log describes the state the player's request met.
    bool existed = rewardedAd.exists();
    rewardedAd.loadAgain();
    if (failAction) failAction();
    if (existed) engine().log().info("Rewarded ad is not ready yet");
}

void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd.showIfLoaded()) return;
    engine().log().info("Rewarded ad is not ready yet");
    rewardedAd.loadAgain();
}

void MobAdsNetwork::OnSuccess(const AdReward&) {
    if (successAction) successAction();
}

void MobAdsNetwork::UserEarnedRewardCallback(const AdReward&) { engine().log().info("Reward Interstitial"); }

// ---- native advert ----

void MobAdsNetwork::applyNativeAd() {
    // Cleared first, so each arrival is applied once, even when there is no advert behind the
    // flag.
    nativeAdLoaded = false;
    if (!nativeAd) return;
    if (adIcon) adIcon->texture = nativeAd->iconTexture();
    if (adChoices) adChoices->texture = nativeAd->adChoicesLogoTexture();
    if (adHeadline) adHeadline->text = nativeAd->headline();
    if (adAdvertiser) adAdvertiser->text = nativeAd->advertiser();
    if (adCallToAction) adCallToAction->text = nativeAd->callToAction();
    // The SDK is told which scene object shows which part of the advert. This follows the filling
    // in, and the panel opens last, so it does not appear with the previous content. Parts the
    // scene leaves unset are skipped.
    if (adIcon) nativeAd->registerIconImageGameObject(*adIcon.object());
    if (adChoices) nativeAd->registerAdChoicesLogoGameObject(*adChoices.object());
    if (adHeadline) nativeAd->registerHeadlineTextGameObject(*adHeadline.object());
    if (adCallToAction) nativeAd->registerCallToActionGameObject(*adCallToAction.object());
    if (adAdvertiser) nativeAd->registerAdvertiserTextGameObject(*adAdvertiser.object());
    if (adNativePanel) adNativePanel->SetActive(true);
}

// Switches only the canvas: it neither requests an advert nor opens the panel, which applyNativeAd
// does on arrival.
void MobAdsNetwork::ShowNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->enabled = true;
}

void MobAdsNetwork::HideNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->enabled = false;
}

void MobAdsNetwork::RateUs() { engine().openUrl(storeLink(PackageName)); }

}  // namespace thimble
