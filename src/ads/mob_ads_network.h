#pragma once
// The one object through which the game talks to the mobile ads SDK. It lives in the
// first scene and survives every scene change; the game reaches it as
// MobAdsNetwork::instance. It starts the SDK (retrying every 5 s of real time while
// offline), preloads the advert formats it is told to use and shows or hides them.
//
// The SDK reports on a thread of its own: every handler here is handed over to the
// frame thread first, so scene objects and the callers' actions are only touched there.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/fields.h"
#include "platform/frame_queue.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace thimble {

enum class BannerStatus { Show = 0, Hide = 1 };

// Date and time in UTC; tests replace the clock.
using UtcTime = std::chrono::system_clock::time_point;
using UtcClock = std::function<UtcTime()>;

// The SDK maker's public test ad units: they always serve test adverts.
namespace test_ad_units {
inline constexpr const char* kBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kRewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
inline constexpr const char* kAppOpen = "ca-app-pub-3940256099942544/3419835294";
inline constexpr const char* kNative = "ca-app-pub-3940256099942544/2247696110";
}  // namespace test_ad_units

class MobAdsNetwork : public Component {
public:
    THIMBLE_TYPE(MobAdsNetwork)
    ~MobAdsNetwork() override;
    void fields(Fields& f) override;
    void methods(Methods& m) override;
    void awake() override;   // singleton set-up
    void start() override;   // package-name log, counter reset, native panel hidden, InitializeAds
    void update() override;  // puts a newly arrived native advert on its panel

    void InitializeAds();
    Routine InitializeWithTimeDelay();
    AdRequest CreateAdRequest();  // tagged from the three fields below

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void RequestCustomBanner();
    void ShowCustomBanner();
    void HideCustomBanner();

    void LoadInterstitial(int id);
    void LoadInterstitial();
    void ShowInterstitial();
    // The loading screen asks, as it starts, whether the scene it opens starts with an
    // interstitial: wanted, one loaded and the gap passed. The answer holds for that scene's
    // next ShowInterstitial, so the loading screen's notice is never wrong.
    bool AnnounceInterstitial(bool wanted, int scene);

    void CreateAndLoadRewardedAd();
    void ShowRewardedAd();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RemoveRewardedEvents();
    void OnSuccess(const AdReward& reward);

    void CreateAndLoadRewardedInterstitialAd();
    void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
    void ShowRewardedInterstitialAd();
    void UserEarnedRewardCallback(const AdReward& reward);
    void RemoveRewardedInterstitialEvents();

    void LoadAppOpenAd();
    bool IsAdAvailable() const;
    void ShowAppOpenAd();

    void RequestNativeAd();
    void ShowNativeAd();
    void HideNativeAd();

    void RateUs();

    static inline MobAdsNetwork* instance = nullptr;

    BannerStatus statusOfBanner = BannerStatus::Show;
    BannerStatus statusOfCustomBanner = BannerStatus::Show;
    CompRef<UiCanvas> nativeAdCanvas;
    std::string BannerID = test_ad_units::kBanner;
    std::string CustomBannerID = test_ad_units::kBanner;
    std::string RewardedVideoId = test_ad_units::kRewarded;
    std::string RewardedInterstitialId = test_ad_units::kRewardedInterstitial;
    std::string AppOpenId = test_ad_units::kAppOpen;
    std::string NativeId = test_ad_units::kNative;
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    int interstitialCounter = 0;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> customBannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<AppOpenAd> OpenAppAd;
    std::shared_ptr<NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    std::optional<UtcTime> loadTime;
    bool isShowingAd = false;
    bool initialized = false;
    bool initializedCalled = false;
    bool bannerUsed = true, customBannerUsed = true, intersitialUsed = true, rewardedAdUsed = true,
         rewardedInterstitialUsed = true, appOpenAdUsed = true, nativeAdUsed = true;
    ObjRef adNativePanel;
    CompRef<UiPicture> adIcon;
    CompRef<UiPicture> adChoices;
    CompRef<UiText> adHeadline;
    CompRef<UiText> adCallToAction;
    CompRef<UiText> adAdvertiser;
    std::function<void()> successAction;
    std::function<void()> failAction;
    // The tags every request carries; a children's game sets all three.
    bool childDirectedTreatment = false;
    bool underAgeOfConsent = false;
    bool nonPersonalizedAds = false;
    // Seconds of real time that must pass after one full-screen advert before an
    // interstitial, rewarded interstitial or app-open advert may follow; 0 for no gap.
    // A rewarded video the player asks for is never held back, but it counts.
    float minimumFullScreenGap = 0;

    UtcClock utcNow = [] { return std::chrono::system_clock::now(); };

private:
    AdsSdk* sdk() const;
    bool reachable() const;
    template <class... Args, class Handler>
    std::function<void(Args...)> onFrameThread(Handler handler);

    void OnInitializationComplete(const InitializationStatus& status);
    void subscribeBanner(BannerView& view, bool custom);
    void requestBannerView(std::shared_ptr<BannerView>& view, const std::string& adUnit, AdSize size,
                           AdPosition position, bool custom);
    void HandleBannerLoaded(bool custom);
    void HandleBannerFailedToLoad(const AdError& error);
    void HandleBannerOpened();
    void HandleBannerClosed();
    void unsubscribeInterstitial();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleRewardedAdClosed();
    void HandleRewardedInterstitialFailedToPresent(const AdError& error);
    void HandleRewardedInterstitialPresented();
    void HandleRewardedInterstitialDismissed();
    void HandleRewardedInterstitialPaid(const AdValue& value);
    void OnAppOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);
    void HandleAppOpenPresented();
    void HandleAppOpenDismissed();
    void HandleAppOpenFailedToPresent(const AdError& error);
    void HandleAppOpenImpression();
    void HandleNativeAdLoaded(const std::shared_ptr<NativeAd>& ad);
    void HandleNativeAdFailedToLoad(const AdError& error);
    void applyNativeAd();
    Routine RetryNativeAd(double delay);
    bool fullScreenAllowed() const;
    void fullScreenShown();
    bool heldBack(const char* advert);

    std::shared_ptr<FrameQueue> frameQueue_;
    std::shared_ptr<NativeAdLoader> nativeAdLoader_;
    double nativeRetryDelay_ = kFirstNativeRetry;
    bool nativeRetryPending_ = false;
    std::optional<double> lastFullScreenAt_;  // real time the last full-screen advert was shown
    int announcedScene_ = -1;                 // the scene the loading screen answered for
    bool announced_ = false;

    // A native advert that did not load is asked for again after 5 s, then 10, 20, ... at
    // most 5 minutes apart, never at once.
    static constexpr double kFirstNativeRetry = 5, kLastNativeRetry = 300;
};

}  // namespace thimble
