#pragma once
// A plain singleton that loads and shows app-open adverts on its own, apart from the
// ads manager. An advert is shown at most once; after it closes or fails a new one loads.
#include <memory>
#include <optional>

#include "ads/mob_ads_network.h"

namespace thimble {

class AppOpenAdManager : public std::enable_shared_from_this<AppOpenAdManager> {
public:
    static AppOpenAdManager& Instance();   // made on first use
    bool IsAdAvailable() const;            // an advert loaded less than 4 hours ago
    void LoadAd();
    void ShowAdIfAvailable();

    static inline std::shared_ptr<AppOpenAdManager> instance;
    static constexpr const char* AD_UNIT_ID = test_ad_units::kAppOpen;

    std::shared_ptr<AppOpenAd> ad;
    bool isShowingAd = false;
    std::optional<UtcTime> loadTime;
    UtcClock utcNow = [] { return std::chrono::system_clock::now(); };

private:
    template <class... Args, class Handler>
    std::function<void(Args...)> onFrameThread(Handler handler);
    void OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const AdError& error);
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const AdValue& value);

    std::shared_ptr<FrameQueue> frameQueue_;
};

}  // namespace thimble
