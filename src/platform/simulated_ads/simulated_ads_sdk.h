#pragma once
// An ads SDK that behaves like a real one in test mode, for the desktop game, scripts and
// tests: it starts after a delay, loads adverts with a latency and reports every event
// and callback on a worker thread of its own. Its clock is the engine's real time, which a
// frame hook moves on each frame, waiting until every report that fell due has been
// delivered, so runs are repeatable. Adverts on screen are drawn over the game on a top
// canvas ("AdsOverlay"); while a full-screen advert is up the game below takes no touches.
//
// Construct it after the engine and destroy it before: it installs itself as the engine's SDK.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads_sdk.h"

namespace thimble {

class Engine;

struct SimulatedAdsBehaviour {
    bool fill = true;             // loads succeed (after the first failFirst ones)
    int failFirst = 0;            // this many loads fail first, whatever the fill
    double startSeconds = 0.5;    // from initialize to ready
    double loadSeconds = 0.3;     // from load to loaded or failed
    bool showFails = false;       // every full-screen show fails
    enum class Close { ByUser, BeforeReward, AfterReward };
    Close rewardedClose = Close::ByUser;  // who closes rewarded videos, and when
    double videoSeconds = 5;      // countdown of a rewarded video until it pays
};

// Reads a --ads option: fill, nofill, fail-first:N, slow, noshow, close-early, close-late.
std::optional<SimulatedAdsBehaviour> parseAdsBehaviour(std::string_view option);

enum class FullScreenAd { None, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* fullScreenAdName(FullScreenAd kind);  // "interstitial", "rewarded", ...

// What the SDK has on screen.
struct AdScreen {
    bool banner = false;            // the top banner (320 x 50)
    bool mediumRectangle = false;   // the bottom-left banner (300 x 250)
    FullScreenAd fullScreen = FullScreenAd::None;
    double shownAt = 0;             // when the full-screen advert came up
    bool rewardEarned = false;      // its reward has been paid
};

// One load the SDK was asked for: the format ("banner", "medium-rectangle", "interstitial",
// "rewarded", "rewarded-interstitial", "app-open", "native"), the ad unit, the request and
// when (the SDK's clock, in seconds).
struct AdLoadRecord {
    std::string kind, adUnit;
    AdRequest request;
    double at = 0;
};

class SimulatedAdsSdk : public AdsSdk {
public:
    SimulatedAdsSdk(Engine& engine, SimulatedAdsBehaviour behaviour = {});
    ~SimulatedAdsSdk() override;
    SimulatedAdsSdk(const SimulatedAdsSdk&) = delete;

    void initialize(std::function<void(const InitializationStatus&)> done) override;
    void setiOSAppPauseOnBackground(bool pause) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    void loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoaded callback) override;
    void loadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded callback) override;
    std::shared_ptr<NativeAdLoader> createNativeAdLoader(const std::string& adUnitId) override;
    bool takeBackKey() override;  // closes the full-screen advert on screen, as a phone's back key does

    // For tests, scripts and the command line.
    void setBehaviour(const SimulatedAdsBehaviour& behaviour);
    void flush();                         // waits until every report due now has been delivered
    void closeFullScreen();               // the user taps the close control of the advert on screen
    AdScreen screen() const;
    int initializeCalls() const;
    std::vector<std::string> loads() const;   // ad unit of every load, in order
    std::vector<AdLoadRecord> requests() const;  // every load, in order
    std::vector<double> fullScreenShown() const;  // when each full-screen advert came up
    std::thread::id workerThread() const;     // where events and callbacks are raised

    struct Core;

private:
    Engine& engine_;
    std::shared_ptr<Core> core_;
};

}  // namespace thimble
