/*
 * Holds one app-open advert at a time for a singleton made on first use. LoadAd asks the SDK for
 * one, OnAdLoaded stores it with its arrival time, and ShowAdIfAvailable checks both before it
 * subscribes the handlers and shows it. Dismissal or a failed presentation drops the used advert
 * and calls LoadAd again. SDK answers pass through the singleton's frame queue, and the ads
 * manager, when there is one, decides on privacy, request tags and the gap between full-screen
 * adverts.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/mob_ads_network.h"
#include "platform/engine.h"

namespace thimble {

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!instance) {
        instance = std::make_shared<AppOpenAdManager>();
        instance->frameQueue_ = makeFrameQueue(engine());
    }
    return *instance;
}

// The callback holds only a weak reference, so a late SDK answer does not keep the object alive.
// weak_from_this needs a shared_ptr owner, which Instance provides.
template <class... Args, class Handler>
std::function<void(Args...)> AppOpenAdManager::onFrameThread(Handler handler) {
    return handOver<Args...>(frameQueue_, [self = weak_from_this()] { return self.lock(); }, handler);
}

bool AppOpenAdManager::IsAdAvailable() const {
    // The limit is strict: an advert loaded at 10:00 is available at 13:59 but no longer at 14:00.
    return ad && loadTime && utcNow() - *loadTime < std::chrono::hours(4);
}

void AppOpenAdManager::LoadAd() {
    AdsSdk* sdk = engine().adsSdk();
    if (!sdk) return;
    // Like the manager, it asks for nothing before the privacy notice is answered.
    if (MobAdsNetwork::instance && !MobAdsNetwork::instance->mayStart()) return;
    // The manager's request carries the scene's tags; without a manager, every tag is on.
    AdRequest request{true, true, true};
    if (MobAdsNetwork::instance) request = MobAdsNetwork::instance->CreateAdRequest();
    sdk->loadAppOpenAd(AD_UNIT_ID, ScreenOrientation::Portrait, request,
                       onFrameThread<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(&AppOpenAdManager::OnAdLoaded));
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error) {
    // A failed load leaves a previously stored advert and its time untouched, and does not ask
    // again by itself.
    if (!loaded || error) {
        engine().log().info("Failed to load the ad. (reason: " + (error ? error->message : std::string()) + ")");
        return;
    }
    ad = std::move(loaded);
    loadTime = utcNow();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    // It keeps the same gap after other full-screen adverts as the manager's own.
    MobAdsNetwork* manager = MobAdsNetwork::instance;
    // Admission restarts the shared gap, so it comes after the availability check: a call with
    // nothing to show must not hold back other adverts. Without a manager no gap applies.
    if (manager && !manager->admitFullScreen("App open ad", manager->fullScreenGapPassed())) return;
    ad->onAdDidDismissFullScreenContent.subscribe(
        this, onFrameThread<>(&AppOpenAdManager::HandleAdDidDismissFullScreenContent));
    ad->onAdFailedToPresentFullScreenContent.subscribe(
        this, onFrameThread<const AdError&>(&AppOpenAdManager::HandleAdFailedToPresentFullScreenContent));
    ad->onAdDidPresentFullScreenContent.subscribe(
        this, onFrameThread<>(&AppOpenAdManager::HandleAdDidPresentFullScreenContent));
    ad->onAdDidRecordImpression.subscribe(this, onFrameThread<>(&AppOpenAdManager::HandleAdDidRecordImpression));
    ad->onPaidEvent.subscribe(this, onFrameThread<const AdValue&>(&AppOpenAdManager::HandlePaidEvent));
    ad->show();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    engine().log().info("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    engine().log().info("Closed app open ad");
    ad = nullptr;
    isShowingAd = false;
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    engine().log().info("Failed to present the ad (reason: " + error.message + ")");
    ad = nullptr;
    LoadAd();
}

void AppOpenAdManager::HandleAdDidRecordImpression() { engine().log().info("Recorded ad impression"); }

void AppOpenAdManager::HandlePaidEvent(const AdValue& value) {
    engine().log().info("Received paid event. (currency: " + value.currencyCode +
                        ", value: " + std::to_string(value.value));
}

}  // namespace thimble
