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

#include "ads/ad_formats.h"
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
    // Puts a newly arrived native advert on its panel; keeps the banners hidden while a
    // full-screen advert or a grown-up's panel (BannerCover) is up.
    void update() override;

    // Starts the SDK once the parent has answered the privacy notice (or at once with
    // adsBeforePrivacyAnswer); until then nothing of the SDK runs.
    void InitializeAds();
    bool mayStart() const;  // the notice is answered, or the scene starts adverts before it
    Routine InitializeWithTimeDelay();
    AdRequest CreateAdRequest();  // tagged from the three fields below

    void RequestBanner() { bannerView.request(); }
    void ShowBanner() { bannerView.show(); }
    void HideBanner() { bannerView.hide(); }
    void RequestCustomBanner() { customBannerView.request(); }
    void ShowCustomBanner() { customBannerView.show(); }
    void HideCustomBanner() { customBannerView.hide(); }

    void LoadInterstitial(int id) { interstitial.load(id); }
    void LoadInterstitial() { interstitial.load(); }
    void ShowInterstitial() { interstitial.show(); }
    bool ShowInterstitialIfAllowed() { return interstitial.show(); }  // false when none goes up
    // The loading screen asks, as it starts, whether the scene it opens starts with an
    // interstitial: wanted, one loaded and the gap passed. The answer holds for that scene's
    // next ShowInterstitial, so the loading screen's notice is never wrong.
    bool AnnounceInterstitial(bool wanted, int scene) { return interstitial.announce(wanted, scene); }
    int interstitialCounter() const { return interstitial.counter(); }  // the ad unit of the next load

    void CreateAndLoadRewardedAd() { rewardedAd.createAndLoad(); }
    void ShowRewardedAd();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RemoveRewardedEvents() { rewardedAd.unsubscribe(); }
    void OnSuccess(const AdReward& reward);

    void CreateAndLoadRewardedInterstitialAd() { rewardedInterstitialAd.createAndLoad(); }
    void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
        rewardedInterstitialAd.loaded(std::move(ad), std::move(error));
    }
    void ShowRewardedInterstitialAd() { rewardedInterstitialAd.show(); }
    void UserEarnedRewardCallback(const AdReward& reward);
    void RemoveRewardedInterstitialEvents() { rewardedInterstitialAd.unsubscribe(); }

    void LoadAppOpenAd() { OpenAppAd.load(); }
    bool IsAdAvailable() const { return OpenAppAd.available(); }
    void ShowAppOpenAd() { OpenAppAd.show(); }

    void RequestNativeAd() { native_.request(); }
    void ShowNativeAd();
    void HideNativeAd();

    void RateUs();

    // The one gate of every full-screen advert: held back (and "ADVERT held back" logged)
    // unless `allowed`; one that may show starts the gap again. Callers pass the gap's
    // verdict, or their own for adverts that are never held back or were announced.
    bool admitFullScreen(const char* advert, bool allowed);
    bool fullScreenGapPassed() const;

    AdsSdk* sdk() const;
    // `handler(manager, args...)` made to run on the frame thread, while the manager lives.
    template <class... Args, class Handler>
    std::function<void(Args...)> handedOver(Handler handler) {
        return handOver<Args...>(frameQueue_, [self = CompRef<MobAdsNetwork>(this)] { return self.get(); }, handler);
    }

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
    bool bannerUsed = true, customBannerUsed = true, intersitialUsed = true, rewardedAdUsed = true,
         rewardedInterstitialUsed = true, appOpenAdUsed = true, nativeAdUsed = true;

    // One slot per format, each with its SDK advert.
    BannerSlot bannerView{*this, bannerUsed, statusOfBanner, BannerID, AdSize::Banner, AdPosition::Top};
    BannerSlot customBannerView{*this, customBannerUsed, statusOfCustomBanner, CustomBannerID,
                                AdSize::MediumRectangle, AdPosition::BottomLeft};
    InterstitialSlot interstitial{*this, intersitialUsed, InterstitialIds};
    RewardedSlot rewardedAd{*this, rewardedAdUsed, RewardedVideoId};
    RewardedInterstitialSlot rewardedInterstitialAd{*this, rewardedInterstitialUsed, RewardedInterstitialId};
    AppOpenSlot OpenAppAd{*this, appOpenAdUsed, AppOpenId};

    std::shared_ptr<NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    std::optional<UtcTime> loadTime;
    bool isShowingAd = false;
    bool initialized = false;
    bool initializedCalled = false;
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
    // Start the SDK when the manager starts, before the privacy notice is answered.
    bool adsBeforePrivacyAnswer = false;
    // This run began past the main menu, whose notice a player must have passed.
    bool pastTheNotice = false;

    UtcClock utcNow = [] { return std::chrono::system_clock::now(); };

private:
    bool reachable() const;
    void OnInitializationComplete(const InitializationStatus& status);
    void applyNativeAd();

    NativeSlot native_{*this, nativeAdUsed, NativeId};
    // Loaded ahead once the SDK has started, in this order.
    const std::vector<FormatSlot*> slots_{&bannerView, &customBannerView, &interstitial, &rewardedAd,
                                          &rewardedInterstitialAd, &OpenAppAd, &native_};
    std::shared_ptr<FrameQueue> frameQueue_;
    std::optional<double> lastFullScreenAt_;  // real time the last full-screen advert was shown
};

}  // namespace thimble
