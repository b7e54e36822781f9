#pragma once
// The mobile ads SDK as the game sees it: start-up, requests and the seven advert kinds
// with their events. An SDK may raise its events and run its callbacks on any thread of
// its own; whoever subscribes brings the report onto the frame thread before touching
// scene objects.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace thimble {

class SceneObject;

// An event with subscribers keyed by owner, so one owner can take back its own handlers.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Adds a handler under an owner key (usually the subscriber's this).
    void subscribe(const void* owner, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(owner, std::move(handler));
    }
    // Removes every handler the owner added to this event.
    void unsubscribe(const void* owner) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
    }
    // Runs every handler with the arguments; the SDK calls it on its own thread.
    void raise(Args... args) const {
        std::vector<Handler> now;
        {
            std::lock_guard lock(mutex_);
            for (auto& h : handlers_) now.push_back(h.second);
        }
        for (auto& h : now) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, Handler>> handlers_;
};

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

// What a watched rewarded advert pays.
struct AdReward {
    std::string type;
    double amount = 0;
};

// What an advert earned, reported by the paid events.
struct AdValue {
    std::string currencyCode;
    long long value = 0;  // in micros of the currency
};

// Readiness reported when start-up completes.
struct InitializationStatus {
    bool ready = true;
};

// A request for an advert, with the tags a children's app puts on every one: treat it as
// directed at children, as from a user under the age of consent, and never personalise.
struct AdRequest {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    bool nonPersonalizedAds = false;
};

enum class AdSize { Banner, MediumRectangle };        // 320 x 50 and 300 x 250
enum class AdPosition { Top, Bottom, TopLeft, BottomLeft };
enum class ScreenOrientation { Portrait, Landscape };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;  // fetches an advert; loaded or failed follows
    virtual void show() = 0;                          // puts the banner on screen
    virtual void hide() = 0;                          // takes it off screen, keeping it
    virtual void destroy() = 0;                       // removes it for good
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;                            // the user tapped it and it opened
    AdEvent<> onAdClosed;                             // the user came back from it
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;  // fetches an advert; loaded or failed follows
    virtual bool isLoaded() const = 0;                // an advert is ready to show
    virtual void show() = 0;                          // covers the screen with it
    virtual void destroy() = 0;                       // forgets it for good
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void load(const AdRequest& request) = 0;  // fetches a video; loaded follows on success
    virtual bool isLoaded() const = 0;                // a video is ready to show
    virtual void show() = 0;                          // plays the video full screen
    AdEvent<> onAdLoaded;
    AdEvent<> onAdOpening;
    AdEvent<const AdError&> onAdFailedToShow;
    AdEvent<const AdReward&> onUserEarnedReward;      // only once the reward has been earned
    AdEvent<> onAdClosed;
};

class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;
    // Plays it full screen; the callback runs when the reward is earned.
    virtual void show(std::function<void(const AdReward&)> onReward) = 0;
    virtual void destroy() = 0;                       // forgets it for good
    AdEvent<const AdError&> onAdFailedToPresentFullScreenContent;
    AdEvent<> onAdDidPresentFullScreenContent;
    AdEvent<> onAdDidDismissFullScreenContent;
    AdEvent<const AdValue&> onPaidEvent;
};

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void show() = 0;                          // covers the screen with it
    virtual void destroy() = 0;                       // forgets it for good
    AdEvent<> onAdDidDismissFullScreenContent;
    AdEvent<const AdError&> onAdFailedToPresentFullScreenContent;
    AdEvent<> onAdDidPresentFullScreenContent;
    AdEvent<> onAdDidRecordImpression;
    AdEvent<const AdValue&> onPaidEvent;
};

// A native advert: its parts, drawn by the game on its own panel.
class NativeAd {
public:
    virtual ~NativeAd() = default;
    virtual std::string iconTexture() const = 0;          // image of the advertiser's icon
    virtual std::string adChoicesLogoTexture() const = 0; // image of the ad-choices logo
    virtual std::string headline() const = 0;             // headline text
    virtual std::string callToAction() const = 0;         // call-to-action text
    virtual std::string advertiser() const = 0;           // advertiser's name
    // Tell the SDK which scene object shows each part, so taps on it count; false if refused.
    virtual bool registerIconImageGameObject(SceneObject& view) = 0;
    virtual bool registerAdChoicesLogoGameObject(SceneObject& view) = 0;
    virtual bool registerHeadlineTextGameObject(SceneObject& view) = 0;
    virtual bool registerCallToActionGameObject(SceneObject& view) = 0;
    virtual bool registerAdvertiserTextGameObject(SceneObject& view) = 0;
};

class NativeAdLoader {
public:
    virtual ~NativeAdLoader() = default;
    virtual void load(const AdRequest& request) = 0;  // fetches one native advert
    AdEvent<const std::shared_ptr<NativeAd>&> onNativeAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
};

using RewardedInterstitialLoaded =
    std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Starts the SDK; `done` runs once it is ready (also after a repeated call).
    virtual void initialize(std::function<void(const InitializationStatus&)> done) = 0;
    // Whether the app pauses on iOS while a full-screen advert is up.
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    // A banner of the given size at the given screen position, not yet loaded.
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // An interstitial for the ad unit, not yet loaded.
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
    // A rewarded video for the ad unit, not yet loaded.
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    // Loads a rewarded interstitial; the callback gets the advert, or none and an error.
    virtual void loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoaded callback) = 0;
    // Loads an app-open advert; the callback gets the advert, or none and an error.
    virtual void loadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoaded callback) = 0;
    // A loader that fetches native adverts for the ad unit.
    virtual std::shared_ptr<NativeAdLoader> createNativeAdLoader(const std::string& adUnitId) = 0;
    // The device's back key, seen by the SDK first: a full-screen advert on screen takes it
    // (and closes), so the game under the advert never sees it. True when it was taken.
    virtual bool takeBackKey() { return false; }
};

}  // namespace thimble
