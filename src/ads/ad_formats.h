#pragma once
// The ads manager's advert formats, one slot each: a slot loads its format, shows it,
// loads it again after use or failure and handles the format's events, writing their log
// lines. Every handler reaches the slot on the frame thread. Full-screen formats pass
// the manager's one gate (MobAdsNetwork::admitFullScreen) before they show.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_slot.h"
#include "platform/routine.h"

namespace thimble {

class MobAdsNetwork;
enum class BannerStatus;

// What the manager asks of every format once the SDK has started.
class FormatSlot {
public:
    FormatSlot(MobAdsNetwork& manager, const bool& used) : used(used), m_(manager) {}
    virtual ~FormatSlot() = default;
    FormatSlot(const FormatSlot&) = delete;
    virtual void preload() = 0;
    const bool& used;      // the scene's flag: the format is loaded ahead once the SDK has started
    bool onScreen = false; // a full-screen advert of this format is up

protected:
    // `handler(*self, args...)` made to run on the frame thread, while the manager lives.
    template <class... Args, class Slot, class Handler>
    std::function<void(Args...)> later(Slot* self, Handler handler);
    void log(const std::string& line) const;
    // Reachable and started: a format may load again on its own.
    bool mayLoadAgain() const;

    MobAdsNetwork& m_;
};

// The top banner or the custom banner: the view shows or hides as its status asks, also
// when it finishes loading after the ask; while covered it stays hidden whatever is asked.
class BannerSlot : public FormatSlot {
public:
    BannerSlot(MobAdsNetwork& manager, const bool& used, BannerStatus& status, const std::string& adUnit,
               AdSize size, AdPosition position)
        : FormatSlot(manager, used), status_(status), adUnit_(adUnit), size_(size), position_(position) {}
    void preload() override { request(); }
    void request();  // a new view, loading, in place of the old one, which is destroyed
    void show();
    void hide();
    void cover(bool covered);
    BannerView* operator->() const { return view_.operator->(); }
    explicit operator bool() const { return bool(view_); }

private:
    void loaded();

    AdSlot<BannerView> view_;
    bool covered_ = false;
    BannerStatus& status_;
    const std::string& adUnit_;
    AdSize size_;
    AdPosition position_;
};

// Interstitials from an ordered list of ad units: after a failed load the next one is
// tried (at most the first three, in turn), after a success the first again.
class InterstitialSlot : public FormatSlot {
public:
    InterstitialSlot(MobAdsNetwork& manager, const bool& used, const std::vector<std::string>& adUnits)
        : FormatSlot(manager, used), adUnits_(adUnits) {}
    void preload() override { load(0); }
    void load(int id);  // the ad unit at `id`, or the next in turn when `id` is out of range
    void load();        // the next in turn
    bool show();        // true when one goes up; otherwise a load may start
    bool announce(bool wanted, int scene);
    void restart() { counter_ = 0; }
    int counter() const { return counter_; }
    InterstitialAd* operator->() const { return ad_.operator->(); }
    explicit operator bool() const { return bool(ad_); }

private:
    bool loaded() const { return ad_ && ad_->isLoaded(); }

    AdSlot<InterstitialAd> ad_;
    const std::vector<std::string>& adUnits_;
    int counter_ = 0;         // the ad unit of the next load
    int announcedScene_ = -1; // the scene the loading screen answered for
    bool announced_ = false;
};

// Rewarded videos: the caller's actions are the manager's successAction and failAction.
class RewardedSlot : public FormatSlot {
public:
    RewardedSlot(MobAdsNetwork& manager, const bool& used, const std::string& adUnit)
        : FormatSlot(manager, used), adUnit_(adUnit) {}
    void preload() override { createAndLoad(); }
    void createAndLoad();  // a new video in place of the old one
    bool showIfLoaded();  // false when no video is loaded
    void loadAgain();     // a new load, when the SDK has started, online, and the format is used
    bool exists() const { return bool(ad_); }
    void unsubscribe() { ad_.unsubscribe(); }
    RewardedAd* operator->() const { return ad_.operator->(); }
    explicit operator bool() const { return bool(ad_); }

private:
    AdSlot<RewardedAd> ad_;
    const std::string& adUnit_;
};

class RewardedInterstitialSlot : public FormatSlot {
public:
    RewardedInterstitialSlot(MobAdsNetwork& manager, const bool& used, const std::string& adUnit)
        : FormatSlot(manager, used), adUnit_(adUnit) {}
    void preload() override { createAndLoad(); }
    void createAndLoad();  // the current one is destroyed first
    void loaded(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
    void show();
    void unsubscribe() { ad_.unsubscribe(); }
    RewardedInterstitialAd* operator->() const { return ad_.operator->(); }
    explicit operator bool() const { return bool(ad_); }

private:
    AdSlot<RewardedInterstitialAd> ad_;
    const std::string& adUnit_;
};

// App-open adverts, available for 4 hours after they load.
class AppOpenSlot : public FormatSlot {
public:
    AppOpenSlot(MobAdsNetwork& manager, const bool& used, const std::string& adUnit)
        : FormatSlot(manager, used), adUnit_(adUnit) {}
    void preload() override { load(); }
    void load();  // the current one is destroyed first
    bool available() const;
    void show();
    AppOpenAd* operator->() const { return ad_.operator->(); }
    explicit operator bool() const { return bool(ad_); }

private:
    void loaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error);

    AdSlot<AppOpenAd> ad_;
    const std::string& adUnit_;
};

// The native advert: what arrives waits for the manager's next frame. A load that fails
// is asked for again after 5 s, then 10, 20, ... at most 5 minutes apart, never at once.
class NativeSlot : public FormatSlot {
public:
    NativeSlot(MobAdsNetwork& manager, const bool& used, const std::string& adUnit)
        : FormatSlot(manager, used), adUnit_(adUnit) {}
    void preload() override { request(); }
    void request();

private:
    void loaded(const std::shared_ptr<NativeAd>& ad);
    void failed(const AdError& error);
    Routine retry(double delay);

    AdSlot<NativeAdLoader> loader_;
    const std::string& adUnit_;
    double retryDelay_ = kFirstRetry;
    bool retryPending_ = false;
    static constexpr double kFirstRetry = 5, kLastRetry = 300;
};

}  // namespace thimble
