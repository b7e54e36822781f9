/*
 * Loads, shows and replaces every kind of advert through the platform's SDK, behind one instance
 * that survives scene changes. InitializeAds starts the SDK, and its completion callback loads the
 * kinds whose "used" flags are set. Show methods present what is ready, and most start a load when
 * nothing is. SDK events return through onFrameThread to handlers that log, update state or load
 * the next advert. Interstitials, rewarded interstitials and app-open adverts also respect a
 * shared minimum gap.
 */
#include "ads/mob_ads_network.h"

#include <algorithm>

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
    f("interstitialCounter", interstitialCounter);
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
}

void MobAdsNetwork::methods(Methods& m) {
    m("InitializeAds", &MobAdsNetwork::InitializeAds);
    m("ShowBanner", &MobAdsNetwork::ShowBanner);
    m("HideBanner", &MobAdsNetwork::HideBanner);
    m("ShowCustomBanner", &MobAdsNetwork::ShowCustomBanner);
    m("HideCustomBanner", &MobAdsNetwork::HideCustomBanner);
    m("ShowInterstitial", &MobAdsNetwork::ShowInterstitial);
    // ShowRewardedAd is overloaded, so the cast is needed to pick the version without callbacks.
    m("ShowRewardedAd", static_cast<void (MobAdsNetwork::*)()>(&MobAdsNetwork::ShowRewardedAd));
    m("ShowRewardedInterstitialAd", &MobAdsNetwork::ShowRewardedInterstitialAd);
    m("ShowAppOpenAd", &MobAdsNetwork::ShowAppOpenAd);
    m("ShowNativeAd", &MobAdsNetwork::ShowNativeAd);
    m("HideNativeAd", &MobAdsNetwork::HideNativeAd);
    m("RateUs", &MobAdsNetwork::RateUs);
}

MobAdsNetwork::~MobAdsNetwork() {
    // A duplicate destroyed by awake() also comes through here; without the comparison it would
    // clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

AdsSdk* MobAdsNetwork::sdk() const { return engine().adsSdk(); }

bool MobAdsNetwork::reachable() const { return engine().networkReachability() != 0; }

template <class... Args, class Handler>
std::function<void(Args...)> MobAdsNetwork::onFrameThread(Handler handler) {
    // Wraps a handler for the frame queue and finds the component through a CompRef when it is
    // needed, not through a captured raw pointer. frameQueue_ is set in awake(), so callbacks must
    // not be made before that.
    return handOver<Args...>(frameQueue_, [self = CompRef<MobAdsNetwork>(this)] { return self.get(); }, handler);
}

void MobAdsNetwork::awake() {
    // The first manager to wake becomes the shared one and outlives its scene. When a scene brings
    // another, that one's whole object is destroyed, and it neither gets a queue nor replaces
    // instance.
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
    // Overrides whatever value the scene data gave, so loading begins with the first interstitial
    // id. The native panel stays hidden until applyNativeAd has filled it.
    interstitialCounter = 0;
    if (adNativePanel) adNativePanel->SetActive(false);
    InitializeAds();
}

void MobAdsNetwork::update() {
    // HandleNativeAdLoaded only raises this flag; the scene objects are filled here, in the next
    // update.
    if (nativeAdLoaded) applyNativeAd();
}

// ---- start-up ----

void MobAdsNetwork::InitializeAds() {
    // Several callers ask for initialisation, among them the scene and consent components. Once
    // OnInitializationComplete has run, further calls end here.
    if (initialized) return;
    if (reachable()) {
        if (!sdk()) return;
        sdk()->initialize(onFrameThread<const InitializationStatus&>(&MobAdsNetwork::OnInitializationComplete));
        sdk()->setiOSAppPauseOnBackground(true);
    } else {
        // Without a network the attempt is repeated by a routine that waits five seconds and calls
        // this method again, for as long as the device stays offline.
        engine().routines().start(object(), InitializeWithTimeDelay());
    }
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // Lets only one retry wait at a time. If calls come at 0 and 2 seconds while offline, the
    // second routine ends almost at once and the single retry happens at 5 seconds.
    if (initializedCalled) {
        co_await WaitReal(0);
        co_return;
    }
    initializedCalled = true;
    co_await WaitReal(5);
    // Cleared before the new attempt, because that attempt may start this routine again; with the
    // flag still set, the new routine would end and the retries would stop.
    initializedCalled = false;
    InitializeAds();
}

void MobAdsNetwork::OnInitializationComplete(const InitializationStatus&) {
    // Show calls made before this point could only record their wish. Setting the flag first lets
    // the load handlers act on it, since ShowBanner and ShowCustomBanner return early while it is
    // false.
    initialized = true;
    if (bannerUsed) RequestBanner();
    if (customBannerUsed) RequestCustomBanner();
    if (intersitialUsed) LoadInterstitial(0);
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    if (rewardedInterstitialUsed) CreateAndLoadRewardedInterstitialAd();
    if (appOpenAdUsed) LoadAppOpenAd();
    if (nativeAdUsed) RequestNativeAd();
}

AdRequest MobAdsNetwork::CreateAdRequest() {
    // Built anew for each load, so a changed tag takes effect with the next advert requested and
    // not with one already loaded.
    AdRequest request;
    request.tagForChildDirectedTreatment = childDirectedTreatment;
    request.tagForUnderAgeOfConsent = underAgeOfConsent;
    request.nonPersonalizedAds = nonPersonalizedAds;
    return request;
}

// ---- banners ----

void MobAdsNetwork::subscribeBanner(BannerView& view, bool custom) {
    // Both banners share this handler, so the captured flag tells it which status to apply. The
    // other handlers only log and need no such distinction.
    view.onAdLoaded.subscribe(this, onFrameThread<>([custom](MobAdsNetwork& m) { m.HandleBannerLoaded(custom); }));
    view.onAdFailedToLoad.subscribe(this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleBannerFailedToLoad));
    view.onAdOpening.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleBannerOpened));
    view.onAdClosed.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleBannerClosed));
}

// A new view replaces the old one, which is destroyed first.
void MobAdsNetwork::requestBannerView(std::shared_ptr<BannerView>& view, const std::string& adUnit, AdSize size,
                                      AdPosition position, bool custom) {
    if (!sdk()) return;
    if (view) {
        view->destroy();
        view = nullptr;
    }
    view = sdk()->createBannerView(adUnit, size, position);
    // Subscribed before load() so that no result can arrive without a listener.
    subscribeBanner(*view, custom);
    view->load(CreateAdRequest());
}

void MobAdsNetwork::RequestBanner() { requestBannerView(bannerView, BannerID, AdSize::Banner, AdPosition::Top, false); }

void MobAdsNetwork::ShowBanner() {
    // Recorded even when nothing can be shown yet, because HandleBannerLoaded reads it later. A
    // call before initialisation therefore still leads to a visible banner once one has been
    // requested and loaded.
    statusOfBanner = BannerStatus::Show;
    if (!initialized) return;
    if (bannerView) bannerView->show();
    else RequestBanner();
}

void MobAdsNetwork::HideBanner() {
    // Kept for a banner that is still loading: when it arrives, HandleBannerLoaded sees Hide and
    // hides it.
    statusOfBanner = BannerStatus::Hide;
    if (initialized && bannerView) bannerView->hide();
}

void MobAdsNetwork::RequestCustomBanner() {
    requestBannerView(customBannerView, CustomBannerID, AdSize::MediumRectangle, AdPosition::BottomLeft, true);
}

void MobAdsNetwork::ShowCustomBanner() {
    statusOfCustomBanner = BannerStatus::Show;
    if (!initialized) return;
    if (customBannerView) customBannerView->show();
    else RequestCustomBanner();
}

void MobAdsNetwork::HideCustomBanner() {
    statusOfCustomBanner = BannerStatus::Hide;
    if (initialized && customBannerView) customBannerView->hide();
}

void MobAdsNetwork::HandleBannerLoaded(bool custom) {
    engine().log().info("HandleAdLoaded event received");
    // Applies the latest wish, not the one in force when the load began. If ShowBanner starts a
    // load and HideBanner is called before it ends, the banner is hidden on arrival.
    if (custom) {
        if (statusOfCustomBanner == BannerStatus::Hide) HideCustomBanner();
        else ShowCustomBanner();
    } else {
        if (statusOfBanner == BannerStatus::Hide) HideBanner();
        else ShowBanner();
    }
}

void MobAdsNetwork::HandleBannerFailedToLoad(const AdError& error) {
    engine().log().info("HandleFailedToReceiveAd event received with message: " + error.toString());
}

void MobAdsNetwork::HandleBannerOpened() { engine().log().info("HandleAdOpened event received"); }

void MobAdsNetwork::HandleBannerClosed() { engine().log().info("HandleAdClosed event received"); }

// ---- interstitials ----

void MobAdsNetwork::LoadInterstitial(int id) {
    // An index outside the list falls back to the overload without arguments, which passes on only
    // a valid index, so the two cannot call each other endlessly. An empty list loads nothing.
    if (id < 0 || id >= int(InterstitialIds.size())) {
        if (!InterstitialIds.empty()) LoadInterstitial();
        return;
    }
    if (!sdk()) return;
    // The previous interstitial is released before its pointer is overwritten, so at most one is
    // held.
    if (interstitial) interstitial->destroy();
    interstitial = sdk()->createInterstitialAd(InterstitialIds[id]);
    interstitial->onAdLoaded.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleInterstitialLoaded));
    interstitial->onAdFailedToLoad.subscribe(
        this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleInterstitialFailedToLoad));
    interstitial->onAdOpening.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleInterstitialOpened));
    interstitial->onAdClosed.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleInterstitialClosed));
    interstitial->load(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    // The counter chooses which id to try. With two ids, a counter of 2 is out of range, so it is
    // set back to 0 and the first id is loaded.
    if (interstitialCounter >= 0 && interstitialCounter < int(InterstitialIds.size())) {
        LoadInterstitial(interstitialCounter);
    } else {
        interstitialCounter = 0;
        if (!InterstitialIds.empty()) LoadInterstitial(0);
    }
}

void MobAdsNetwork::ShowInterstitial() {
    bool allowed = fullScreenAllowed();
    // A decision announced for this scene replaces the gap test, so the advert agrees with what
    // the loading screen was told. An announced "no" holds even if an advert has finished loading
    // or the gap has passed since. Resetting the scene to -1 uses the announcement up, and later
    // calls in the same scene go by the gap again.
    if (announcedScene_ == engine().activeScene()) {
        allowed = announced_;
        announcedScene_ = -1;
    }
    if (interstitial && interstitial->isLoaded()) {
        if (!allowed) {
            engine().log().info("Interstitial held back");
            return;
        }
        // The time is noted only when an advert is really about to show; one that was held back
        // stays loaded and does not restart the gap.
        fullScreenShown();
        interstitial->show();
    } else if (reachable() && initialized) {
        // This call shows nothing and is not remembered: the load only prepares an advert for a
        // later request.
        LoadInterstitial();
    }
}

bool MobAdsNetwork::AnnounceInterstitial(bool wanted, int scene) {
    // Stores the target scene with the decision, so ShowInterstitial can apply it once that scene
    // is active. The result is true only when an advert is wanted, loaded and allowed by the gap
    // at this moment, and a newer announcement replaces an older one.
    announcedScene_ = scene;
    announced_ = wanted && interstitial && interstitial->isLoaded() && fullScreenAllowed();
    return announced_;
}

// ---- the gap between full-screen adverts ----

bool MobAdsNetwork::fullScreenAllowed() const {
    // A gap of zero or less switches the limit off, and the first full-screen advert of a run is
    // always allowed. With a gap of 60 and the last advert at 100 seconds, 159 is refused and 160
    // is allowed.
    return minimumFullScreenGap <= 0 || !lastFullScreenAt_ ||
           engine().time().realTime - *lastFullScreenAt_ >= minimumFullScreenGap;
}

// Called just before show(), so the gap runs from the start of an advert and includes the time it
// stays open.
void MobAdsNetwork::fullScreenShown() { lastFullScreenAt_ = engine().time().realTime; }

// Returns true when the caller must not show its advert, and logs the reason. It does not start
// the gap itself; the caller does that with fullScreenShown.
bool MobAdsNetwork::heldBack(const char* advert) {
    if (fullScreenAllowed()) return false;
    engine().log().info(std::string(advert) + " held back");
    return true;
}

void MobAdsNetwork::unsubscribeInterstitial() {
    if (!interstitial) return;
    interstitial->onAdLoaded.unsubscribe(this);
    interstitial->onAdFailedToLoad.unsubscribe(this);
    interstitial->onAdOpening.unsubscribe(this);
    interstitial->onAdClosed.unsubscribe(this);
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    engine().log().info("HandleInterstitialLoaded event received");
    // Once a fallback id has delivered, the next load starts again from the first id.
    if (interstitialCounter == 1 || interstitialCounter == 2) interstitialCounter = 0;
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const AdError& error) {
    engine().log().info("HandleInterstitialFailedToLoad event received with message: " + error.toString());
    unsubscribeInterstitial();
    // Moves to the next id in the order 0, 1, 2, 0, but starts no load. The new id is tried when
    // ShowInterstitial next finds nothing loaded.
    interstitialCounter = interstitialCounter == 0 ? 1 : interstitialCounter == 1 ? 2 : 0;
}

void MobAdsNetwork::HandleInterstitialOpened() { engine().log().info("HandleInterstitialOpened event received"); }

void MobAdsNetwork::HandleInterstitialClosed() {
    engine().log().info("HandleInterstitialClosed event received");
    // Must come before the reload, which replaces interstitial; after that the old object's events
    // could no longer be reached from here.
    unsubscribeInterstitial();
    LoadInterstitial();
}

// ---- rewarded videos ----

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    if (!sdk()) return;
    rewardedAd = sdk()->createRewardedAd(RewardedVideoId);
    // All listeners are attached before load(), as with the banners, so no early event is lost.
    rewardedAd->onAdLoaded.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleRewardedAdLoaded));
    rewardedAd->onAdOpening.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleRewardedAdOpening));
    rewardedAd->onAdFailedToShow.subscribe(
        this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleRewardedAdFailedToShow));
    rewardedAd->onUserEarnedReward.subscribe(this, onFrameThread<const AdReward&>(&MobAdsNetwork::OnSuccess));
    rewardedAd->onAdClosed.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleRewardedAdClosed));
    rewardedAd->load(CreateAdRequest());
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // Stored in members because the outcome arrives later through OnSuccess or
    // HandleRewardedAdFailedToShow. A newer call replaces the callbacks of an earlier one.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewardedAd && rewardedAd->isLoaded()) {
        // A rewarded video is not itself subject to the gap, yet it restarts it, so an
        // interstitial cannot follow directly after it.
        fullScreenShown();
        rewardedAd->show();
        return;
    }
    // Read before the reload below, which assigns rewardedAd and would make the test true in every
    // case where a load starts.
    bool existed = rewardedAd != nullptr;
    if (reachable() && initialized && rewardedAdUsed) CreateAndLoadRewardedAd();
    // The caller hears at once that no video can be shown; the load just started serves a later
    // request and does not call back for this one.
    if (failAction) failAction();
    if (existed) engine().log().info("Rewarded ad is not ready yet");
}

void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        fullScreenShown();
        rewardedAd->show();
        return;
    }
    engine().log().info("Rewarded ad is not ready yet");
    CreateAndLoadRewardedAd();
}

void MobAdsNetwork::RemoveRewardedEvents() {
    if (!rewardedAd) return;
    rewardedAd->onAdLoaded.unsubscribe(this);
    rewardedAd->onAdOpening.unsubscribe(this);
    rewardedAd->onAdFailedToShow.unsubscribe(this);
    rewardedAd->onUserEarnedReward.unsubscribe(this);
    rewardedAd->onAdClosed.unsubscribe(this);
}

void MobAdsNetwork::OnSuccess(const AdReward&) {
    // Runs when the SDK reports the reward, not when the video closes, so closing alone never
    // triggers the success action.
    if (successAction) successAction();
}

void MobAdsNetwork::HandleRewardedAdLoaded() { engine().log().info("RewardedAdLoaded event received"); }

void MobAdsNetwork::HandleRewardedAdOpening() { engine().log().info("RewardedAdOpening event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToShow(const AdError& error) {
    engine().log().info("RewardedAdFailedToShow event received with message: " + error.message);
    if (failAction) failAction();
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    engine().log().info("RewardedAdClosed event received");
    // Listeners come off the finished video first, since the next line replaces rewardedAd and the
    // old object would be out of reach.
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
}

// ---- rewarded interstitials ----

void MobAdsNetwork::CreateAndLoadRewardedInterstitialAd() {
    if (!sdk()) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->destroy();
        rewardedInterstitialAd = nullptr;
    }
    // Here the SDK delivers the finished advert through the callback, unlike the rewarded video,
    // which is created first and then loaded. The member therefore stays null until adLoadCallback
    // stores the result, and the event subscriptions wait until then.
    sdk()->loadRewardedInterstitialAd(
        RewardedInterstitialId, CreateAdRequest(),
        onFrameThread<std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>>(&MobAdsNetwork::adLoadCallback));
}

void MobAdsNetwork::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
    if (error || !ad) {
        engine().log().info("Rewarded Interstitial Ad Not Loaded");
        return;
    }
    rewardedInterstitialAd = std::move(ad);
    rewardedInterstitialAd->onAdFailedToPresentFullScreenContent.subscribe(
        this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleRewardedInterstitialFailedToPresent));
    rewardedInterstitialAd->onAdDidPresentFullScreenContent.subscribe(
        this, onFrameThread<>(&MobAdsNetwork::HandleRewardedInterstitialPresented));
    rewardedInterstitialAd->onAdDidDismissFullScreenContent.subscribe(
        this, onFrameThread<>(&MobAdsNetwork::HandleRewardedInterstitialDismissed));
    rewardedInterstitialAd->onPaidEvent.subscribe(
        this, onFrameThread<const AdValue&>(&MobAdsNetwork::HandleRewardedInterstitialPaid));
}

void MobAdsNetwork::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) {
        // A held-back advert stays in its member, so a later call can still show it once the gap
        // has passed.
        if (heldBack("Rewarded interstitial")) return;
        fullScreenShown();
        // The reward handler is passed with the show call itself; the other events were subscribed
        // when the advert loaded.
        rewardedInterstitialAd->show(onFrameThread<const AdReward&>(&MobAdsNetwork::UserEarnedRewardCallback));
        return;
    }
    engine().log().info("Rewarded Interstitial ad is not ready yet");
    CreateAndLoadRewardedInterstitialAd();
}

void MobAdsNetwork::UserEarnedRewardCallback(const AdReward&) { engine().log().info("Reward Interstitial"); }

void MobAdsNetwork::RemoveRewardedInterstitialEvents() {
    if (!rewardedInterstitialAd) return;
    rewardedInterstitialAd->onAdFailedToPresentFullScreenContent.unsubscribe(this);
    rewardedInterstitialAd->onAdDidPresentFullScreenContent.unsubscribe(this);
    rewardedInterstitialAd->onAdDidDismissFullScreenContent.unsubscribe(this);
    rewardedInterstitialAd->onPaidEvent.unsubscribe(this);
}

void MobAdsNetwork::HandleRewardedInterstitialFailedToPresent(const AdError&) {
    engine().log().info("Rewarded interstitial ad has failed to present.");
    RemoveRewardedInterstitialEvents();
}

void MobAdsNetwork::HandleRewardedInterstitialPresented() {
    engine().log().info("Rewarded interstitial ad has presented.");
}

void MobAdsNetwork::HandleRewardedInterstitialDismissed() {
    engine().log().info("Rewarded interstitial ad has dismissed presentation.");
    // Unsubscribing has to precede the reload, which destroys this advert and clears the member.
    RemoveRewardedInterstitialEvents();
    CreateAndLoadRewardedInterstitialAd();
}

void MobAdsNetwork::HandleRewardedInterstitialPaid(const AdValue&) {
    engine().log().info("Rewarded interstitial ad has received a paid event.");
}

// ---- app-open adverts ----

void MobAdsNetwork::LoadAppOpenAd() {
    if (!sdk()) return;
    if (OpenAppAd) {
        // The old advert is released before the request, so none is available until
        // OnAppOpenAdLoaded stores the new one.
        OpenAppAd->destroy();
        OpenAppAd = nullptr;
    }
    sdk()->loadAppOpenAd(AppOpenId, ScreenOrientation::Portrait, CreateAdRequest(),
                         onFrameThread<std::shared_ptr<AppOpenAd>, std::optional<AdError>>(
                             &MobAdsNetwork::OnAppOpenAdLoaded));
}

void MobAdsNetwork::OnAppOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    if (!ad || error) {
        engine().log().info("Failed to load the ad. (reason: " + (error ? error->message : std::string()) + ")");
        return;
    }
    OpenAppAd = std::move(ad);
    OpenAppAd->onAdDidDismissFullScreenContent.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleAppOpenDismissed));
    OpenAppAd->onAdFailedToPresentFullScreenContent.subscribe(
        this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleAppOpenFailedToPresent));
    OpenAppAd->onAdDidPresentFullScreenContent.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleAppOpenPresented));
    OpenAppAd->onAdDidRecordImpression.subscribe(this, onFrameThread<>(&MobAdsNetwork::HandleAppOpenImpression));
    // Starts the four-hour period that IsAdAvailable measures. A failed load returns earlier and
    // leaves the old time, which does no harm to that test because it also needs an advert.
    loadTime = utcNow();
}

bool MobAdsNetwork::IsAdAvailable() const {
    return OpenAppAd && loadTime && utcNow() - *loadTime < std::chrono::hours(4);
}

void MobAdsNetwork::ShowAppOpenAd() {
    // The gap is tested last, so "held back" is logged only for an advert that could otherwise
    // have been shown.
    if (!IsAdAvailable() || isShowingAd || heldBack("App open ad")) return;
    fullScreenShown();
    OpenAppAd->show();
}

void MobAdsNetwork::HandleAppOpenPresented() {
    engine().log().info("Displayed app open ad");
    isShowingAd = true;
}

void MobAdsNetwork::HandleAppOpenDismissed() {
    engine().log().info("Closed app open ad");
    // Only now can another app-open advert pass the check in ShowAppOpenAd; the reload then
    // discards the one just seen.
    isShowingAd = false;
    LoadAppOpenAd();
}

void MobAdsNetwork::HandleAppOpenFailedToPresent(const AdError& error) {
    engine().log().info("Failed to present the ad (reason: " + error.message + ")");
}

void MobAdsNetwork::HandleAppOpenImpression() { engine().log().info("Recorded ad impression"); }

// ---- native advert ----

void MobAdsNetwork::RequestNativeAd() {
    if (!sdk()) return;
    // The loader is kept in a member while its result is pending, and a retry replaces it with a
    // new one.
    nativeAdLoader_ = sdk()->createNativeAdLoader(NativeId);
    nativeAdLoader_->onNativeAdLoaded.subscribe(
        this, onFrameThread<const std::shared_ptr<NativeAd>&>(&MobAdsNetwork::HandleNativeAdLoaded));
    nativeAdLoader_->onAdFailedToLoad.subscribe(
        this, onFrameThread<const AdError&>(&MobAdsNetwork::HandleNativeAdFailedToLoad));
    nativeAdLoader_->load(CreateAdRequest());
}

void MobAdsNetwork::HandleNativeAdLoaded(const std::shared_ptr<NativeAd>& ad) {
    engine().log().info("Native ad loaded.");
    nativeAd = ad;
    nativeAdLoaded = true;
    // A success ends the series of growing waits, so the next failure starts again from the
    // shortest delay.
    nativeRetryDelay_ = kFirstNativeRetry;
}

void MobAdsNetwork::HandleNativeAdFailedToLoad(const AdError& error) {
    engine().log().info("Native ad failed to load: " + error.toString());
    // Retries need a network and a completed initialisation, and the pending flag keeps several
    // failures from starting parallel waits.
    if (!reachable() || !initialized || nativeRetryPending_) return;
    nativeRetryPending_ = true;
    engine().routines().start(object(), RetryNativeAd(nativeRetryDelay_));
    // The routine above has already taken the current delay, so doubling affects the next failure
    // only. Starting from d, the waits are d, 2d, 4d and so on, up to kLastNativeRetry.
    nativeRetryDelay_ = std::min(nativeRetryDelay_ * 2, kLastNativeRetry);
}

Routine MobAdsNetwork::RetryNativeAd(double delay) {
    co_await WaitReal(delay);
    // Cleared before the request, so that a failure of this new attempt is able to schedule the
    // next wait.
    nativeRetryPending_ = false;
    RequestNativeAd();
}

void MobAdsNetwork::applyNativeAd() {
    // Lowered first so that each loaded advert is applied once and not in every update.
    nativeAdLoaded = false;
    if (!nativeAd) return;
    if (adIcon) adIcon->texture = nativeAd->iconTexture();
    if (adChoices) adChoices->texture = nativeAd->adChoicesLogoTexture();
    if (adHeadline) adHeadline->text = nativeAd->headline();
    if (adAdvertiser) adAdvertiser->text = nativeAd->advertiser();
    if (adCallToAction) adCallToAction->text = nativeAd->callToAction();
    // Registration tells the advert which scene object displays each of its parts. A part without
    // a scene field is skipped, both here and when the contents are filled in above.
    if (adIcon) nativeAd->registerIconImageGameObject(*adIcon.object());
    if (adChoices) nativeAd->registerAdChoicesLogoGameObject(*adChoices.object());
    if (adHeadline) nativeAd->registerHeadlineTextGameObject(*adHeadline.object());
    if (adCallToAction) nativeAd->registerCallToActionGameObject(*adCallToAction.object());
    if (adAdvertiser) nativeAd->registerAdvertiserTextGameObject(*adAdvertiser.object());
    // Shown last, when text and images are in place, so the player does not see a half-filled
    // panel.
    if (adNativePanel) adNativePanel->SetActive(true);
}

// Switches only the canvas. The panel has its own switch in applyNativeAd, so calling this before
// an advert has loaded neither requests one nor reveals the panel.
void MobAdsNetwork::ShowNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->enabled = true;
}

void MobAdsNetwork::HideNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->enabled = false;
}

void MobAdsNetwork::RateUs() { engine().openUrl(storeLink(PackageName)); }

}  // namespace thimble
