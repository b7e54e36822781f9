/*
 * Runs the advert formats through one cycle: get an advert from the SDK, hold it in the slot,
 * subscribe handlers, and let its events set the slot's state and start the next load. Banners,
 * interstitials, rewarded videos and the native loader are subscribed to before their load starts;
 * rewarded interstitials and app-open adverts are handed over by a load callback and subscribed to
 * in loaded(). The slots share the manager's state, and a load does nothing while the manager has
 * no SDK to give.
 */
#include "ads/ad_formats.h"

#include <algorithm>

#include "ads/mob_ads_network.h"
#include "platform/engine.h"

namespace thimble {

// The handler reaches the slot through a captured plain pointer, so a slot must stay at its
// address for as long as the manager can deliver events. The body is visible in this source file
// alone, so a call from another one would not link.
template <class... Args, class Slot, class Handler>
std::function<void(Args...)> FormatSlot::later(Slot* self, Handler handler) {
    return m_.handedOver<Args...>([self, handler](MobAdsNetwork&, Args... args) { handler(*self, args...); });
}

void FormatSlot::log(const std::string& line) const { engine().log().info(line); }

bool FormatSlot::mayLoadAgain() const { return m_.initialized && engine().networkReachability() != 0; }

// ---- banners ----

void BannerSlot::request() {
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    // The old view is destroyed while the slot still holds it; hold() then takes back its handlers
    // and drops it. The new view must be held before subscribe(), which works on the advert held,
    // and load() comes last so that its events find the handlers in place.
    if (view_) view_->destroy();
    view_.hold(sdk->createBannerView(adUnit_, size_, position_));
    view_.subscribe(&BannerView::onAdLoaded, later<>(this, [](BannerSlot& s) { s.loaded(); }));
    view_.subscribe(&BannerView::onAdFailedToLoad, later<const AdError&>(this, [](BannerSlot& s, const AdError& e) {
        s.log("HandleFailedToReceiveAd event received with message: " + e.toString());
    }));
    view_.subscribe(&BannerView::onAdOpening, later<>(this, [](BannerSlot& s) { s.log("HandleAdOpened event received"); }));
    view_.subscribe(&BannerView::onAdClosed, later<>(this, [](BannerSlot& s) { s.log("HandleAdClosed event received"); }));
    view_->load(m_.CreateAdRequest());
}

void BannerSlot::show() {
    // Recorded before the early return, so an ask made before the SDK has started is not lost:
    // loaded() reads the status once a view is ready.
    status_ = BannerStatus::Show;
    if (!m_.initialized) return;
    if (!view_) request();
    else if (covered_) view_->hide();  // a view may come up by itself when it loads
    else view_->show();
}

void BannerSlot::hide() {
    status_ = BannerStatus::Hide;
    if (m_.initialized && view_) view_->hide();
}

void BannerSlot::cover(bool covered) {
    // The asked status is left alone here, so uncovering restores the last ask: show, cover,
    // uncover brings the view back, while show, cover, hide, uncover leaves it hidden.
    if (covered == covered_) return;
    covered_ = covered;
    if (!m_.initialized || !view_) return;
    if (covered_) view_->hide();
    else if (status_ == BannerStatus::Show) view_->show();
}

void BannerSlot::loaded() {
    log("HandleAdLoaded event received");
    // Goes through show() rather than straight to the view, so a view that finishes loading while
    // covered is hidden.
    if (status_ == BannerStatus::Hide) hide();
    else show();
}

// ---- interstitials ----

void InterstitialSlot::load(int id) {
    // An index outside the list falls back to load(), which brings counter_ into range before
    // calling back here, so the two cannot recurse endlessly. An empty list loads nothing.
    if (id < 0 || id >= int(adUnits_.size())) {
        if (!adUnits_.empty()) load();
        return;
    }
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    if (ad_) ad_->destroy();
    ad_.hold(sdk->createInterstitialAd(adUnits_[id]));
    ad_.subscribe(&InterstitialAd::onAdLoaded, later<>(this, [](InterstitialSlot& s) {
        s.log("HandleInterstitialLoaded event received");
        s.counter_ = 0;
    }));
    ad_.subscribe(&InterstitialAd::onAdFailedToLoad,
                  later<const AdError&>(this, [](InterstitialSlot& s, const AdError& e) {
                      s.log("HandleInterstitialFailedToLoad event received with message: " + e.toString());
                      s.ad_.unsubscribe();
                      // Steps 0, 1, 2, 0 on failures without loading anything itself; the next
                      // load() uses the new index. With two ad units, a failure at 1 gives 2,
                      // which load() turns back into 0.
                      s.counter_ = s.counter_ == 0 ? 1 : s.counter_ == 1 ? 2 : 0;
                  }));
    ad_.subscribe(&InterstitialAd::onAdOpening, later<>(this, [](InterstitialSlot& s) {
        s.log("HandleInterstitialOpened event received");
        s.onScreen = true;
    }));
    ad_.subscribe(&InterstitialAd::onAdClosed, later<>(this, [](InterstitialSlot& s) {
        s.log("HandleInterstitialClosed event received");
        s.onScreen = false;
        s.ad_.unsubscribe();
        s.load();
    }));
    ad_->load(m_.CreateAdRequest());
}

void InterstitialSlot::load() {
    if (counter_ < 0 || counter_ >= int(adUnits_.size())) counter_ = 0;
    if (!adUnits_.empty()) load(counter_);
}

// The loading screen's answer, when it gave one for this scene, decides; otherwise the gap.
bool InterstitialSlot::show() {
    bool allowed = m_.fullScreenGapPassed();
    // The answer counts once: it is cleared even when no advert is loaded, so a second call in the
    // same scene goes by the gap.
    if (announcedScene_ == engine().activeScene()) {
        allowed = announced_;
        announcedScene_ = -1;
    }
    if (loaded()) {
        // A refusal keeps the loaded advert for a later call and starts no load.
        if (!m_.admitFullScreen("Interstitial", allowed)) return false;
        ad_->show();
        return true;
    }
    if (mayLoadAgain()) load();
    return false;
}

bool InterstitialSlot::announce(bool wanted, int scene) {
    announcedScene_ = scene;
    // The gap is asked about only for an advert that is wanted and loaded. show() later takes this
    // stored answer without asking again.
    announced_ = wanted && loaded() && m_.fullScreenGapPassed();
    return announced_;
}

// ---- rewarded videos ----

void RewardedSlot::createAndLoad() {
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    ad_.hold(sdk->createRewardedAd(adUnit_));
    ad_.subscribe(&RewardedAd::onAdLoaded, later<>(this, [](RewardedSlot& s) { s.log("RewardedAdLoaded event received"); }));
    ad_.subscribe(&RewardedAd::onAdOpening, later<>(this, [](RewardedSlot& s) {
        s.log("RewardedAdOpening event received");
        s.onScreen = true;
    }));
    ad_.subscribe(&RewardedAd::onAdFailedToShow, later<const AdError&>(this, [](RewardedSlot& s, const AdError& e) {
        s.log("RewardedAdFailedToShow event received with message: " + e.message);
        s.onScreen = false;
        if (s.m_.failAction) s.m_.failAction();
    }));
    ad_.subscribe(&RewardedAd::onUserEarnedReward,
                  later<const AdReward&>(this, [](RewardedSlot& s, const AdReward& r) { s.m_.OnSuccess(r); }));
    ad_.subscribe(&RewardedAd::onAdClosed, later<>(this, [](RewardedSlot& s) {
        s.log("RewardedAdClosed event received");
        s.onScreen = false;
        // Done before createAndLoad(), so the removal meets the finished video and not the
        // handlers of the new one.
        s.m_.RemoveRewardedEvents();
        s.createAndLoad();
    }));
    ad_->load(m_.CreateAdRequest());
}

// A video the player asks for is never held back, but it starts the gap.
bool RewardedSlot::showIfLoaded() {
    if (!ad_ || !ad_->isLoaded()) return false;
    m_.admitFullScreen("Rewarded ad", true);
    ad_->show();
    return true;
}

void RewardedSlot::loadAgain() {
    if (mayLoadAgain() && used) createAndLoad();
}

// ---- rewarded interstitials ----

void RewardedInterstitialSlot::createAndLoad() {
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    if (ad_) ad_->destroy();
    // The slot stays empty while the load runs, so show() finds nothing to present. The result
    // comes back through the manager's adLoadCallback, not straight to loaded().
    ad_.hold(nullptr);
    sdk->loadRewardedInterstitialAd(adUnit_, m_.CreateAdRequest(),
                                    m_.handedOver<std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>>(
                                        [](MobAdsNetwork& m, auto ad, auto error) { m.adLoadCallback(ad, error); }));
}

void RewardedInterstitialSlot::loaded(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
    // A null advert counts as a failure even without an error. The slot then stays empty with no
    // retry from here; the next show() starts a new load.
    if (error || !ad) {
        log("Rewarded Interstitial Ad Not Loaded");
        return;
    }
    ad_.hold(std::move(ad));
    ad_.subscribe(&RewardedInterstitialAd::onAdFailedToPresentFullScreenContent,
                  later<const AdError&>(this, [](RewardedInterstitialSlot& s, const AdError&) {
                      s.log("Rewarded interstitial ad has failed to present.");
                      s.onScreen = false;
                      s.m_.RemoveRewardedInterstitialEvents();
                  }));
    ad_.subscribe(&RewardedInterstitialAd::onAdDidPresentFullScreenContent,
                  later<>(this, [](RewardedInterstitialSlot& s) {
                      s.log("Rewarded interstitial ad has presented.");
                      s.onScreen = true;
                  }));
    ad_.subscribe(&RewardedInterstitialAd::onAdDidDismissFullScreenContent, later<>(this, [](RewardedInterstitialSlot& s) {
        s.log("Rewarded interstitial ad has dismissed presentation.");
        s.onScreen = false;
        s.m_.RemoveRewardedInterstitialEvents();
        s.createAndLoad();
    }));
    ad_.subscribe(&RewardedInterstitialAd::onPaidEvent, later<const AdValue&>(this, [](RewardedInterstitialSlot& s, const AdValue&) {
        s.log("Rewarded interstitial ad has received a paid event.");
    }));
}

void RewardedInterstitialSlot::show() {
    if (ad_) {
        // A refused advert stays in the slot for a later call. The reward arrives through the
        // callback given to show(), not through a subscribed event.
        if (m_.admitFullScreen("Rewarded interstitial", m_.fullScreenGapPassed()))
            ad_->show(m_.handedOver<const AdReward&>(
                [](MobAdsNetwork& m, const AdReward& r) { m.UserEarnedRewardCallback(r); }));
        return;
    }
    log("Rewarded Interstitial ad is not ready yet");
    createAndLoad();
}

// ---- app-open adverts ----

void AppOpenSlot::load() {
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    if (ad_) ad_->destroy();
    ad_.hold(nullptr);
    sdk->loadAppOpenAd(adUnit_, ScreenOrientation::Portrait, m_.CreateAdRequest(),
                       later<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(
                           this, [](AppOpenSlot& s, auto ad, auto error) { s.loaded(ad, error); }));
}

void AppOpenSlot::loaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        log("Failed to load the ad. (reason: " + (error ? error->message : std::string()) + ")");
        return;
    }
    ad_.hold(std::move(ad));
    ad_.subscribe(&AppOpenAd::onAdDidDismissFullScreenContent, later<>(this, [](AppOpenSlot& s) {
        s.log("Closed app open ad");
        // The manager's flag is raised when the advert is presented and makes show() return early
        // until it is lowered here.
        s.m_.isShowingAd = false;
        s.onScreen = false;
        s.load();
    }));
    ad_.subscribe(&AppOpenAd::onAdFailedToPresentFullScreenContent,
                  later<const AdError&>(this, [](AppOpenSlot& s, const AdError& e) {
                      s.log("Failed to present the ad (reason: " + e.message + ")");
                      s.onScreen = false;
                  }));
    ad_.subscribe(&AppOpenAd::onAdDidPresentFullScreenContent, later<>(this, [](AppOpenSlot& s) {
        s.log("Displayed app open ad");
        s.m_.isShowingAd = true;
        s.onScreen = true;
    }));
    ad_.subscribe(&AppOpenAd::onAdDidRecordImpression, later<>(this, [](AppOpenSlot& s) { s.log("Recorded ad impression"); }));
    // The advert's age counts from the handling of the load result, not from the request. A failed
    // load leaves the old time in place, but available() still says no because the slot is empty.
    m_.loadTime = m_.utcNow();
}

bool AppOpenSlot::available() const {
    // An advert loaded at 10:00 is available until just before 14:00; at exactly four hours the
    // test fails.
    return ad_ && m_.loadTime && m_.utcNow() - *m_.loadTime < std::chrono::hours(4);
}

void AppOpenSlot::show() {
    // The gate comes last because passing it starts the gap, which must not happen when there is
    // no advert to show.
    if (!available() || m_.isShowingAd || !m_.admitFullScreen("App open ad", m_.fullScreenGapPassed())) return;
    ad_->show();
}

// ---- native advert ----

void NativeSlot::request() {
    AdsSdk* sdk = m_.sdk();
    if (!sdk) return;
    loader_.hold(sdk->createNativeAdLoader(adUnit_));
    loader_.subscribe(&NativeAdLoader::onNativeAdLoaded,
                      later<const std::shared_ptr<NativeAd>&>(
                          this, [](NativeSlot& s, const std::shared_ptr<NativeAd>& ad) { s.loaded(ad); }));
    loader_.subscribe(&NativeAdLoader::onAdFailedToLoad,
                      later<const AdError&>(this, [](NativeSlot& s, const AdError& e) { s.failed(e); }));
    loader_->load(m_.CreateAdRequest());
}

void NativeSlot::loaded(const std::shared_ptr<NativeAd>& ad) {
    log("Native ad loaded.");
    m_.nativeAd = ad;
    m_.nativeAdLoaded = true;
    // A success ends the backoff, so the next failure waits 5 s again.
    retryDelay_ = kFirstRetry;
}

void NativeSlot::failed(const AdError& error) {
    log("Native ad failed to load: " + error.toString());
    // One retry waits at a time: a failure reported meanwhile neither adds another nor doubles the
    // delay. Without a network no retry is set.
    if (!mayLoadAgain() || retryPending_) return;
    retryPending_ = true;
    // The routine gets the delay before it is doubled, so failures in a row wait 5, 10, 20, 40,
    // 80, 160 and then 300 s, where 320 is capped.
    engine().routines().start(m_.object(), retry(retryDelay_));
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetry);
}

Routine NativeSlot::retry(double delay) {
    co_await WaitReal(delay);
    // Cleared before request(), so that a failure of this new load can set the next retry.
    retryPending_ = false;
    request();
}

}  // namespace thimble
