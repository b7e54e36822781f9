/*
 * Plays the part of an ads SDK without any real adverts. Each load is recorded and its outcome
 * decided at once in Core::decideLoad, then reported by a worker after the configured delay.
 * Full-screen shows go through Core::showFullScreen, which lets one advert at a time hold the
 * screen and schedules its reward and any automatic close. The SDK and the adverts it creates
 * share one Core, whose mutex guards the changing state; event handlers run with that mutex
 * released, so they may call the SDK again. A frame hook drives the worker's clock from the
 * engine's time and redraws the overlay.
 */
#include "platform/simulated_ads/simulated_ads_sdk.h"

#include <atomic>
#include <charconv>

#include "platform/engine.h"
#include "platform/simulated_ads/simulated_ads_overlay.h"
#include "platform/simulated_ads/timed_worker.h"

namespace thimble {

namespace {

const AdError kNoFill{3, "No fill."};
const AdError kNetworkError{2, "Network error."};
const AdError kNotReady{1, "The ad is not ready to be shown."};
const AdError kShowFailed{4, "The ad failed to show."};
const AdError kAlreadyShowing{5, "Another full-screen ad is already showing."};
const AdReward kReward{"Reward", 1};
const AdValue kPaid{"USD", 1500};

// What a full-screen advert reports while it is up; all run on the worker.
struct FullScreenHooks {
    // A show runs either opened or failed, not both; closed and rewarded can only follow opened.
    std::function<void()> opened;
    std::function<void(const AdError&)> failed;
    std::function<void()> closed;
    std::function<void()> rewarded;  // none for adverts without a reward
};

}  // namespace

// The state behind the SDK and its adverts. Each advert that can load or show holds it by
// shared_ptr, so an advert the game keeps longer than the SDK still has a valid core to call.
struct SimulatedAdsSdk::Core {
    Core(std::function<bool()> online, std::function<void(const std::string&)> log)
        : online(std::move(online)), log(std::move(log)) {}

    struct BannerState {
        // Set once by SimBanner's constructor; the flags below change later and are read and
        // written under the core's mutex.
        AdSize size;
        bool loaded = false, shown = false, destroyed = false;
    };

    // The outcome of a load asked for now, and how long it takes. Loads are asked for on
    // the frame thread, so the request's tags go to the game's log with each one.
    std::pair<std::optional<AdError>, double> decideLoad(const char* kind, const std::string& adUnit,
                                                         const AdRequest& request) {
        std::optional<AdError> error;
        double seconds;
        {
            std::lock_guard lock(mutex);
            // Called under the lock because the SDK's destructor swaps this function under the
            // same lock. Being offline takes precedence over the fill settings, but the load is
            // still recorded and counted.
            bool connected = online();
            loads.push_back({kind, adUnit, request, worker.now()});
            // n counts from 0 since the last setBehaviour. With failFirst 2, loads 0 and 1 get no
            // fill and load 2 is the first that can succeed.
            int n = loadCount++;
            if (!connected) error = kNetworkError;
            else if (n < behaviour.failFirst || !behaviour.fill) error = kNoFill;
            seconds = behaviour.loadSeconds;
        }
        auto tag = [](bool on) { return on ? "yes" : "no"; };
        log(std::string("Ad request: ") + kind + " " + adUnit + " (child-directed " +
            tag(request.tagForChildDirectedTreatment) + ", under the age of consent " +
            tag(request.tagForUnderAgeOfConsent) + ", non-personalised " + tag(request.nonPersonalizedAds) + ")");
        return {error, seconds};
    }

    // Everything happens in a worker task, so show() returns before any hook runs. The task either
    // takes the one full-screen slot or is refused with an error.
    void showFullScreen(FullScreenAd kind, FullScreenHooks hooks) {
        worker.schedule(0, [this, kind, hooks] {
            long long id = 0;
            SimulatedAdsBehaviour b;
            std::optional<AdError> refused;
            {
                std::lock_guard lock(mutex);
                // This copy governs the whole presentation, so a change of mode while the video
                // runs does not alter its length or its close.
                b = behaviour;
                if (b.showFails) refused = kShowFailed;
                else if (screen.fullScreen != FullScreenAd::None) refused = kAlreadyShowing;
                else {
                    screen.fullScreen = kind;
                    screen.shownAt = worker.now();
                    shownAt.push_back(screen.shownAt);
                    screen.rewardEarned = false;
                    // Delayed tasks carry this number and compare it later, which is how they
                    // notice that their advert has gone or that another has taken its place.
                    id = ++presentation;
                    // Kept for payReward and close. The hooks hold the advert and the advert holds
                    // this core, a cycle that lasts until onScreen is cleared.
                    onScreen = hooks;
                }
            }
            if (refused) {
                // Run after the lock is released: a handler may call the SDK again, and locking a
                // std::mutex twice on one thread is not allowed.
                hooks.failed(*refused);
                return;
            }
            hooks.opened();
            // An advert without a reward has no timers and stays up until closeCurrent is called.
            if (!hooks.rewarded) return;
            // With a 10 s video and BeforeReward, the close comes at 5 s; the payout task still
            // runs at 10 s, finds its advert gone and does nothing.
            worker.schedule(b.videoSeconds, [this, id, b] { payReward(id, b); });
            if (b.rewardedClose == SimulatedAdsBehaviour::Close::BeforeReward)
                worker.schedule(b.videoSeconds / 2, [this, id] { close(id); });
        });
    }

    // Pays only if the presentation it was scheduled for is still on screen, so an advert closed
    // early earns nothing.
    void payReward(long long id, const SimulatedAdsBehaviour& b) {
        std::function<void()> rewarded;
        {
            std::lock_guard lock(mutex);
            if (presentation != id || screen.fullScreen == FullScreenAd::None) return;
            screen.rewardEarned = true;
            // Copied under the lock, since a close may clear onScreen once the lock is released.
            rewarded = onScreen.rewarded;
        }
        rewarded();
        // Counted from the payout, so the advert closes one second after the reward. With the
        // other settings nothing here closes it.
        if (b.rewardedClose == SimulatedAdsBehaviour::Close::AfterReward)
            worker.schedule(1, [this, id] { close(id); });
    }

    // A timer and the player may both ask to close the same advert. The first request clears the
    // slot and a later one returns early, so the closed hook runs at most once per presentation.
    void close(long long id) {
        std::function<void()> closed;
        {
            std::lock_guard lock(mutex);
            if (presentation != id || screen.fullScreen == FullScreenAd::None) return;
            // Cleared before the hook runs, so a handler that looks at the screen already sees the
            // slot free.
            screen.fullScreen = FullScreenAd::None;
            closed = onScreen.closed;
            // Breaks the cycle between the core and the advert. The copy in closed still holds the
            // advert until its handler has returned.
            onScreen = {};
        }
        closed();
    }

    // The number is read when the close is asked for, not when it runs, so a late request cannot
    // shut the next advert. If nothing is up, close finds an empty slot and returns.
    void closeCurrent() {
        long long id;
        {
            std::lock_guard lock(mutex);
            id = presentation;
        }
        worker.schedule(0, [this, id] { close(id); });
    }

    // The banner flags are worked out here from the live banners rather than stored in screen. A
    // banner counts once it is loaded, shown and not destroyed; two of the same size set the same
    // flag.
    AdScreen snapshot() const {
        std::lock_guard lock(mutex);
        AdScreen s = screen;
        for (auto& weak : banners) {
            auto b = weak.lock();
            if (!b || b->destroyed || !b->loaded || !b->shown) continue;
            (b->size == AdSize::Banner ? s.banner : s.mediumRectangle) = true;
        }
        return s;
    }

    std::function<bool()> online;
    std::function<void(const std::string&)> log;
    mutable std::mutex mutex;
    SimulatedAdsBehaviour behaviour;
    // loadCount starts again with each setBehaviour, while initializeCalls runs for the life of
    // the SDK.
    int loadCount = 0, initializeCalls = 0;
    // started turns true when the first initialisation completes. detached is set by the SDK's
    // destructor and tells the frame hook to do nothing.
    bool started = false, detached = false;
    std::vector<AdLoadRecord> loads;
    std::vector<double> shownAt;  // every full-screen presentation
    // Weak, so that listing a banner for snapshot does not keep it alive after the game drops it.
    std::vector<std::weak_ptr<BannerState>> banners;
    AdScreen screen;
    // Number of the latest presentation, 0 before the first. It keeps its value after a close, so
    // close and payReward test the screen as well.
    long long presentation = 0;
    // Hooks of the advert now up, and empty when there is none.
    FullScreenHooks onScreen;
    TimedWorker worker;  // last: stops first, while the state it uses still exists
};

namespace {

using Core = SimulatedAdsSdk::Core;

// A banner or medium rectangle. Its methods only change flags, and the overlay picks them up
// through Core::snapshot on the next frame.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::shared_ptr<Core> core, std::string adUnit, AdSize size)
        : core_(std::move(core)), adUnit_(std::move(adUnit)), state_(std::make_shared<Core::BannerState>()) {
        state_->size = size;
        std::lock_guard lock(core_->mutex);
        core_->banners.push_back(state_);
    }
    void load(const AdRequest& request) override {
        auto [error, seconds] =
            core_->decideLoad(state_->size == AdSize::Banner ? "banner" : "medium-rectangle", adUnit_, request);
        // Copied by name: a structured binding cannot be captured by clang before 16.
        core_->worker.schedule(seconds, [self = shared_from_this(), error = error] {
            {
                std::lock_guard lock(self->core_->mutex);
                // A banner destroyed while its load was under way raises neither event and stays
                // unloaded.
                if (self->state_->destroyed) return;
                if (!error) self->state_->loaded = true;
            }
            if (error) self->onAdFailedToLoad.raise(*error);
            else self->onAdLoaded.raise();
        });
    }
    // Allowed before the load has finished: the flag is remembered and the banner appears once
    // loaded is set too.
    void show() override { set(&Core::BannerState::shown, true); }
    void hide() override { set(&Core::BannerState::shown, false); }
    void destroy() override { set(&Core::BannerState::destroyed, true); }

private:
    // Takes a pointer to the flag so that the three callers share one locked write.
    void set(bool Core::BannerState::*flag, bool value) {
        std::lock_guard lock(core_->mutex);
        state_.get()->*flag = value;
    }
    std::shared_ptr<Core> core_;
    std::string adUnit_;
    std::shared_ptr<Core::BannerState> state_;
};

// Shared by the formats that load through load(request) and show once per load.
class Loadable {
protected:
    // Self is the concrete advert type, so the two callbacks can raise that type's own events. The
    // scheduled task holds self, which keeps the advert alive until the result is in.
    template <class Self, class OnLoaded, class OnFailed>
    void startLoad(Core& core, const char* kind, const std::string& adUnit, const AdRequest& request,
                   std::shared_ptr<Self> self, OnLoaded onLoaded, OnFailed onFailed) {
        auto [error, seconds] = core.decideLoad(kind, adUnit, request);
        core.worker.schedule(seconds, [self, error = error, onLoaded, onFailed] {
            // After destroy() a pending load ends silently, with neither callback run.
            if (self->destroyed_) return;
            if (error) {
                onFailed(*self, *error);
                return;
            }
            // Set before the callback, so a handler may call show() straight away and find the
            // advert ready.
            self->loaded_ = true;
            onLoaded(*self);
        });
    }
    // exchange reads and clears in one step, so two calls to show() cannot both spend the same
    // load.
    bool takeLoaded() { return loaded_.exchange(false); }  // an advert shows once per load
    // Atomic because the caller's thread and the worker both use them without the core's mutex.
    std::atomic<bool> loaded_{false}, destroyed_{false};
};

// Loads through startLoad and shows through Core::showFullScreen. It has no way to report a failed
// show, unlike the rewarded format.
class SimInterstitial : public InterstitialAd, public Loadable, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::shared_ptr<Core> core, std::string adUnit) : core_(std::move(core)), adUnit_(std::move(adUnit)) {}
    void load(const AdRequest& request) override {
        startLoad(*core_, "interstitial", adUnit_, request, shared_from_this(), [](SimInterstitial& s) { s.onAdLoaded.raise(); },
                  [](SimInterstitial& s, const AdError& e) { s.onAdFailedToLoad.raise(e); });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // Showing before a load has finished does nothing and raises no event.
        if (!takeLoaded()) return;
        auto self = shared_from_this();
        // The empty second hook drops a refusal, though the load has been spent by then. The
        // nullptr marks an advert without a reward, so no video timer starts.
        core_->showFullScreen(FullScreenAd::Interstitial,
                              {[self] { self->onAdOpening.raise(); }, [](const AdError&) {},
                               [self] { self->onAdClosed.raise(); }, nullptr});
    }
    // Only silences a load still under way; an advert already on screen stays there until it is
    // closed.
    void destroy() override { destroyed_ = true; }

private:
    std::shared_ptr<Core> core_;
    std::string adUnit_;
};

// Follows the interstitial's path but reports shows that fail and passes on the reward. Each show
// needs a fresh load, also after a refusal, since the loaded flag is cleared before the screen is
// asked for.
class SimRewarded : public RewardedAd, public Loadable, public std::enable_shared_from_this<SimRewarded> {
public:
    SimRewarded(std::shared_ptr<Core> core, std::string adUnit) : core_(std::move(core)), adUnit_(std::move(adUnit)) {}
    void load(const AdRequest& request) override {
        // A failed rewarded load raises nothing: the advert just stays unloaded.
        startLoad(*core_, "rewarded", adUnit_, request, shared_from_this(), [](SimRewarded& s) { s.onAdLoaded.raise(); },
                  [](SimRewarded&, const AdError&) {});
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        auto self = shared_from_this();
        if (!takeLoaded()) {
            // Sent through the worker, so the handler does not run inside the caller's show(),
            // just as with the other outcomes.
            core_->worker.schedule(0, [self] { self->onAdFailedToShow.raise(kNotReady); });
            return;
        }
        core_->showFullScreen(FullScreenAd::Rewarded,
                              {[self] { self->onAdOpening.raise(); },
                               [self](const AdError& e) { self->onAdFailedToShow.raise(e); },
                               [self] { self->onAdClosed.raise(); },
                               [self] { self->onUserEarnedReward.raise(kReward); }});
    }

private:
    std::shared_ptr<Core> core_;
    std::string adUnit_;
};

// Created only once its load has succeeded, so there is no loaded flag; used_ allows it a single
// show instead.
class SimRewardedInterstitial : public RewardedInterstitialAd,
                                public std::enable_shared_from_this<SimRewardedInterstitial> {
public:
    explicit SimRewardedInterstitial(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void show(std::function<void(const AdReward&)> onReward) override {
        auto self = shared_from_this();
        // The exchange comes first and so marks the advert as used even when it was destroyed. A
        // second show, or one after destroy(), reports that the advert is not ready.
        if (used_.exchange(true) || destroyed_) {
            core_->worker.schedule(0, [self] { self->onAdFailedToPresentFullScreenContent.raise(kNotReady); });
            return;
        }
        core_->showFullScreen(FullScreenAd::RewardedInterstitial,
                              {[self] {
                                   self->onAdDidPresentFullScreenContent.raise();
                                   self->onPaidEvent.raise(kPaid);
                               },
                               [self](const AdError& e) { self->onAdFailedToPresentFullScreenContent.raise(e); },
                               [self] { self->onAdDidDismissFullScreenContent.raise(); },
                               [onReward] {
                                   // The caller may pass no reward function, and calling an empty
                                   // std::function throws.
                                   if (onReward) onReward(kReward);
                               }});
    }
    void destroy() override { destroyed_ = true; }

private:
    std::shared_ptr<Core> core_;
    std::atomic<bool> used_{false}, destroyed_{false};
};

// Like the rewarded interstitial it arrives loaded and can be shown once, but it has no reward and
// so stays up until the player closes it.
class SimAppOpen : public AppOpenAd, public std::enable_shared_from_this<SimAppOpen> {
public:
    explicit SimAppOpen(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void show() override {
        auto self = shared_from_this();
        if (used_.exchange(true) || destroyed_) {
            core_->worker.schedule(0, [self] { self->onAdFailedToPresentFullScreenContent.raise(kNotReady); });
            return;
        }
        // A successful show raises presented, impression and paid in that order.
        core_->showFullScreen(FullScreenAd::AppOpen,
                              {[self] {
                                   self->onAdDidPresentFullScreenContent.raise();
                                   self->onAdDidRecordImpression.raise();
                                   self->onPaidEvent.raise(kPaid);
                               },
                               [self](const AdError& e) { self->onAdFailedToPresentFullScreenContent.raise(e); },
                               [self] { self->onAdDidDismissFullScreenContent.raise(); }, nullptr});
    }
    void destroy() override { destroyed_ = true; }

private:
    std::shared_ptr<Core> core_;
    std::atomic<bool> used_{false}, destroyed_{false};
};

// Fixed sample content with no link to the core. Registering a scene object succeeds for any
// object and keeps nothing.
class SimNativeAd : public NativeAd {
public:
    std::string iconTexture() const override { return "ad_native_icon.svg"; }
    std::string adChoicesLogoTexture() const override { return "ad_choices.svg"; }
    std::string headline() const override { return "Test Ad: Button Box"; }
    std::string callToAction() const override { return "Open"; }
    std::string advertiser() const override { return "Sample Toy Shop"; }
    bool registerIconImageGameObject(SceneObject&) override { return true; }
    bool registerAdChoicesLogoGameObject(SceneObject&) override { return true; }
    bool registerHeadlineTextGameObject(SceneObject&) override { return true; }
    bool registerCallToActionGameObject(SceneObject&) override { return true; }
    bool registerAdvertiserTextGameObject(SceneObject&) override { return true; }
};

// Can be loaded repeatedly; each success hands over a new SimNativeAd. There is no destroy() here,
// so each load reports one result as long as the worker runs.
class SimNativeLoader : public NativeAdLoader, public std::enable_shared_from_this<SimNativeLoader> {
public:
    SimNativeLoader(std::shared_ptr<Core> core, std::string adUnit) : core_(std::move(core)), adUnit_(std::move(adUnit)) {}
    void load(const AdRequest& request) override {
        auto [error, seconds] = core_->decideLoad("native", adUnit_, request);
        core_->worker.schedule(seconds, [self = shared_from_this(), error = error] {
            if (error) self->onAdFailedToLoad.raise(*error);
            else self->onNativeAdLoaded.raise(std::make_shared<SimNativeAd>());
        });
    }

private:
    std::shared_ptr<Core> core_;
    std::string adUnit_;
};

}  // namespace

// Starts from the default behaviour and changes only what the option names. An unknown option
// gives nullopt, so callers can tell it from "fill", which is the defaults unchanged.
std::optional<SimulatedAdsBehaviour> parseAdsBehaviour(std::string_view option) {
    SimulatedAdsBehaviour b;
    constexpr std::string_view failFirst = "fail-first:";
    if (option == "fill") return b;
    if (option == "nofill") b.fill = false;
    else if (option == "slow") b.startSeconds = 3, b.loadSeconds = 8;
    else if (option == "noshow") b.showFails = true;
    else if (option == "close-early") b.rewardedClose = SimulatedAdsBehaviour::Close::BeforeReward;
    else if (option == "close-late") b.rewardedClose = SimulatedAdsBehaviour::Close::AfterReward;
    else if (option.starts_with(failFirst)) {
        std::string_view n = option.substr(failFirst.size());
        // from_chars stops at the first character that is not part of the number, so the end must
        // be checked too. "fail-first:2" gives 2; "fail-first:2x" leaves the x unread,
        // "fail-first:" has no digits and "fail-first:-1" is negative, and these three are
        // refused.
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), b.failFirst);
        if (ec != std::errc() || end != n.data() + n.size() || b.failFirst < 0) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return b;
}

// The script command compares these names with its KIND word, so changing one changes what scripts
// must say.
const char* fullScreenAdName(FullScreenAd kind) {
    switch (kind) {
        case FullScreenAd::Interstitial: return "interstitial";
        case FullScreenAd::Rewarded: return "rewarded";
        case FullScreenAd::RewardedInterstitial: return "rewarded-interstitial";
        case FullScreenAd::AppOpen: return "app-open";
        case FullScreenAd::None: break;
    }
    return "none";
}

// The core's two functions and the frame hook refer to the engine, so the engine must outlive
// their use. The hook holds the core only weakly, so registering it does not keep the core alive.
SimulatedAdsSdk::SimulatedAdsSdk(Engine& engine, SimulatedAdsBehaviour behaviour)
    : engine_(engine),
      core_(std::make_shared<Core>([&engine] { return engine.networkReachability() != 0; },
                                   [&engine](const std::string& line) { engine.log().info(line); })) {
    core_->behaviour = behaviour;
    engine.setAdsSdk(this);
    std::weak_ptr<Core> weak = core_;
    engine.addFrameHook([weak, &engine] {
        auto core = weak.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            // An advert the game still holds can keep the core alive after the SDK has gone, so a
            // successful lock() alone does not mean there is anything to draw.
            if (core->detached) return;
        }
        // Done before the snapshot and without the mutex, because the worker's tasks take the
        // mutex themselves.
        core->worker.advanceTo(engine.time().realTime);
        double videoSeconds;
        {
            // Locked for this one read only: snapshot() below takes the same mutex, which is not
            // recursive.
            std::lock_guard lock(core->mutex);
            videoSeconds = core->behaviour.videoSeconds;
        }
        drawAdsOverlay(engine, core->snapshot(), core->worker.now(), videoSeconds, [weak] {
            if (auto c = weak.lock()) c->closeCurrent();
        });
    });
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    // Another SDK may have been installed since, and that one must stay in place.
    if (engine_.adsSdk() == this) engine_.setAdsSdk(nullptr);
    {
        std::lock_guard lock(core_->mutex);
        core_->detached = true;
        // Both functions referred to the engine. After this, a load asked for by an advert that
        // outlives the SDK is treated as offline and logs nothing.
        core_->online = [] { return false; };
        core_->log = [](const std::string&) {};
    }
    // Called with the mutex released, since a task still running may need it to finish.
    core_->worker.stop();
    std::lock_guard lock(core_->mutex);
    core_->onScreen = {};  // the advert on screen holds the core: let both go
}

// The first start takes startSeconds. Once it has completed, later calls are answered without
// delay, but a call made before that waits the full time as well.
void SimulatedAdsSdk::initialize(std::function<void(const InitializationStatus&)> done) {
    double delay;
    {
        std::lock_guard lock(core_->mutex);
        ++core_->initializeCalls;
        delay = core_->started ? 0 : core_->behaviour.startSeconds;
    }
    // A plain pointer is enough because the task lives in the core's own worker, which stops
    // before the rest of the core is destroyed.
    core_->worker.schedule(delay, [core = core_.get(), done] {
        {
            std::lock_guard lock(core->mutex);
            core->started = true;
        }
        if (done) done(InitializationStatus{});
    });
}

// Accepted and ignored; the simulated adverts do not act on it.
void SimulatedAdsSdk::setiOSAppPauseOnBackground(bool) {}

// The position is ignored, because the overlay draws each size at a fixed place.
std::shared_ptr<BannerView> SimulatedAdsSdk::createBannerView(const std::string& adUnitId, AdSize size, AdPosition) {
    return std::make_shared<SimBanner>(core_, adUnitId, size);
}

// make_shared matters here: load and show call shared_from_this, which throws if no shared_ptr
// owns the object.
std::shared_ptr<InterstitialAd> SimulatedAdsSdk::createInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<SimInterstitial>(core_, adUnitId);
}

std::shared_ptr<RewardedAd> SimulatedAdsSdk::createRewardedAd(const std::string& adUnitId) {
    return std::make_shared<SimRewarded>(core_, adUnitId);
}

// The callback gets either an advert or an error, with the other one empty. The core is captured
// by shared_ptr because the new advert has to hold it.
void SimulatedAdsSdk::loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                                 RewardedInterstitialLoaded callback) {
    auto [error, seconds] = core_->decideLoad("rewarded-interstitial", adUnitId, request);
    core_->worker.schedule(seconds, [core = core_, error = error, callback] {
        if (error) callback(nullptr, error);
        else callback(std::make_shared<SimRewardedInterstitial>(core), std::nullopt);
    });
}

// Works as for rewarded interstitials; the orientation is ignored.
void SimulatedAdsSdk::loadAppOpenAd(const std::string& adUnitId, ScreenOrientation, const AdRequest& request,
                                    AppOpenLoaded callback) {
    auto [error, seconds] = core_->decideLoad("app-open", adUnitId, request);
    core_->worker.schedule(seconds, [core = core_, error = error, callback] {
        if (error) callback(nullptr, error);
        else callback(std::make_shared<SimAppOpen>(core), std::nullopt);
    });
}

std::shared_ptr<NativeAdLoader> SimulatedAdsSdk::createNativeAdLoader(const std::string& adUnitId) {
    return std::make_shared<SimNativeLoader>(core_, adUnitId);
}

// True means the key was used to close an advert. The close is only queued, so the advert may
// still be on screen when this returns.
bool SimulatedAdsSdk::takeBackKey() {
    if (screen().fullScreen == FullScreenAd::None) return false;
    core_->closeCurrent();
    return true;
}

// Restarting the count makes fail-first apply to loads from now on. Loads already asked for keep
// the outcome and delay they were given.
void SimulatedAdsSdk::setBehaviour(const SimulatedAdsBehaviour& behaviour) {
    std::lock_guard lock(core_->mutex);
    core_->behaviour = behaviour;
    core_->loadCount = 0;
}

void SimulatedAdsSdk::flush() { core_->worker.flush(); }

// Returns before the advert is gone; the worker does the closing and then runs the closed hook.
void SimulatedAdsSdk::closeFullScreen() { core_->closeCurrent(); }

AdScreen SimulatedAdsSdk::screen() const { return core_->snapshot(); }

int SimulatedAdsSdk::initializeCalls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initializeCalls;
}

// One ad unit per load in the order asked, with repeats kept and failed loads included.
std::vector<std::string> SimulatedAdsSdk::loads() const {
    std::vector<std::string> units;
    for (auto& r : requests()) units.push_back(r.adUnit);
    return units;
}

// Start times of the adverts that reached the screen, including those since closed; refused shows
// are not listed.
std::vector<double> SimulatedAdsSdk::fullScreenShown() const {
    std::lock_guard lock(core_->mutex);
    return core_->shownAt;
}

// Returns a copy made under the lock, so the caller can walk through it while further loads are
// recorded.
std::vector<AdLoadRecord> SimulatedAdsSdk::requests() const {
    std::lock_guard lock(core_->mutex);
    return core_->loads;
}

// Lets a caller tell whether an event handler is running on the worker or on the frame thread.
std::thread::id SimulatedAdsSdk::workerThread() const { return core_->worker.threadId(); }

}  // namespace thimble
