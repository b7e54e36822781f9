/*
 * Exercises the advertising manager of scene 0 against the simulated SDK: its start and retries,
 * the banner, and the load, show, close and reload cycle of the other formats. The SDK delivers
 * its events from a worker thread, so a test asks, runs a few frames and then reads the screen,
 * the log or the list of loads. Values that steer the start are set between te.load() and the
 * first frame, because the start code runs from that frame on. A shared gap ties several
 * full-screen formats together, and those tests close one advert before asking for the next.
 */
#include "ads/mob_ads_network.h"

#include <algorithm>
#include <set>
#include <thread>

#include "ads_test_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

using ManagerTest = AdsTest;

TEST_F(ManagerTest, OnlyTheFirstManagerSurvivesAndItLogsAMissingPackageNameAsAnError) {
    ASSERT_TRUE(te.load(0));
    MobAdsNetwork* first = MobAdsNetwork::instance;
    te.frames(2);
    ASSERT_TRUE(te.load(0));  // the loading screen again brings a second copy
    te.frames(2);
    EXPECT_EQ(MobAdsNetwork::instance, first);
    EXPECT_EQ(te.engine().findObjectsOfType<MobAdsNetwork>().size(), 1u);
    auto& lines = te.engine().log().lines();
    // The lines are searched by hand because logged() tells only that a text is there, not its
    // level.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](auto& l) { return l.text == "Enter a valid package name in inspector view!"; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it->level, LogLevel::Error);
}

TEST_F(ManagerTest, APackageNameIsLoggedAndRateUsOpensItsStorePage) {
    ASSERT_TRUE(te.load(0));
    // Set after the load and before the first frame, in which the manager reads the name and logs
    // it.
    manager().PackageName = "abc";
    te.frames(1);
    EXPECT_TRUE(te.logged("Package Name IS :abc"));
    manager().RateUs();
    ASSERT_EQ(te.platform().opened().size(), 1u);
    EXPECT_EQ(te.platform().opened()[0], "market://details?id=abc");
}

class BannerStatusTest : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BannerStatusTest, AHideAskedBeforeTheSdkStartedKeepsTheLaterBannerHidden) {
    bool hideFirst = GetParam();
    ASSERT_TRUE(te.load(0));
    // No frame has run yet, so the request has to be remembered until the banner arrives.
    if (hideFirst) manager().HideBanner();
    // Gathered over all 30 frames, so that a banner up for a single frame counts as well.
    bool everShown = false;
    for (int i = 0; i < 30; ++i) {
        te.frames(1);
        everShown = everShown || sdk.screen().banner || te.find("AdsOverlay/Banner")->activeInHierarchy();
    }
    // Shows that a banner did arrive; without this the hidden case would also pass when nothing
    // loaded.
    EXPECT_TRUE(te.logged("HandleAdLoaded event received"));
    EXPECT_EQ(everShown, !hideFirst);
    EXPECT_EQ(manager().statusOfBanner, hideFirst ? BannerStatus::Hide : BannerStatus::Show);
}

INSTANTIATE_TEST_SUITE_P(Ads, BannerStatusTest, ::testing::Bool());

TEST_F(ManagerTest, OfflineStartRetriesEveryFiveRealSecondsAndFurtherCallsAddNoRetry) {
    te.platform().setNetwork(0);
    te.engine().time().timeScale = 0;  // the retry waits in real time, even while the game is paused
    ASSERT_TRUE(te.load(0));
    te.frames(1);
    for (int second = 1; second <= 3; ++second) {
        te.seconds(1);
        manager().InitializeAds();
    }
    te.frames(2);  // the extra calls' routines end at once
    // Only the first routine is left waiting; the three further calls have not stacked up retries
    // of their own.
    EXPECT_EQ(te.engine().routines().running(), 1u);
    // One frame, three seconds and two frames have passed, so taking off 3 s and 3/60 s brings the
    // clock to 12 s at 60 frames a second.
    te.seconds(12.0f - 3.0f - 3.0f / 60);  // offline up to 12 s: the tries at 0, 5 and 10 s failed
    te.platform().setNetwork(2);
    // Ends at 14.8 s: the network is back, but nothing happens until the waiting routine wakes.
    te.seconds(2.8f);
    EXPECT_EQ(sdk.initializeCalls(), 0);
    EXPECT_FALSE(manager().initialized);
    te.seconds(0.3f);                    // the try at 15 s
    EXPECT_EQ(sdk.initializeCalls(), 1);
    EXPECT_TRUE(manager().initialized);
    te.seconds(10);
    EXPECT_EQ(sdk.initializeCalls(), 1);
    EXPECT_EQ(te.engine().routines().running(), 0u);
}

TEST_F(ManagerTest, InterstitialLoadsWalkThreeIdentifiersOnFailureAndASuccessGoesBackToTheFirst) {
    SimulatedAdsBehaviour noFill = instantAds();
    noFill.fill = false;
    sdk.setBehaviour(noFill);
    startManager();                       // preload: "ia" fails
    // The preload used the first identifier, so these three load "ib", "ic" and, wrapping round,
    // "ia".
    for (int i = 0; i < 3; ++i) {
        manager().ShowInterstitial();     // each starts the next load, shows nothing
        te.frames(2);
    }
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    sdk.setBehaviour(instantAds());
    manager().ShowInterstitial();         // "ib" loads
    te.frames(2);
    // The success came on the second identifier, and the counter has gone back to 0 rather than on
    // to 2.
    EXPECT_EQ(manager().interstitialCounter(), 0);
    manager().ShowInterstitial();         // now it shows
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::Interstitial);
    EXPECT_TRUE(te.click("AdsOverlay/Interstitial/Close"));
    te.frames(2);
    EXPECT_TRUE(te.logged("HandleInterstitialClosed event received"));
    // Four failures, the success on "ib", then the replacement for the shown advert, which begins
    // at "ia" again.
    EXPECT_EQ(loadsOf({"ia", "ib", "ic"}), (std::vector<std::string>{"ia", "ib", "ic", "ia", "ib", "ia"}));
    EXPECT_TRUE(te.logged("HandleInterstitialFailedToLoad event received with message: Code: 3, Message: No fill."));
}

TEST_F(ManagerTest, AFullScreenAdvertTakesEveryTouchFromTheGameBelow) {
    startManager();
    manager().ShowInterstitial();
    te.frames(2);
    ASSERT_EQ(sdk.screen().fullScreen, FullScreenAd::Interstitial);
    te.tap({3, -2});
    EXPECT_TRUE(te.find("GameButton")->activeSelf());
    te.click("AdsOverlay/Interstitial/Close");
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    // The same spot is tapped again once the advert is gone; this second tap proves that the
    // position does hit the button.
    te.tap({3, -2});
    EXPECT_FALSE(te.find("GameButton")->activeSelf());
}

struct NothingLoaded {
    bool startFirst;   // the SDK has started, so a rewarded advert exists but has not loaded
    bool notReadyLine;
};

class RewardedNothingLoadedTest : public AdsTest, public ::testing::WithParamInterface<NothingLoaded> {};

TEST_P(RewardedNothingLoadedTest, FailRunsBeforeShowReturnsAndSuccessNever) {
    SimulatedAdsBehaviour noFill = instantAds();
    noFill.fill = false;
    sdk.setBehaviour(noFill);
    ASSERT_TRUE(te.load(0));
    // Both ways lead to a failure, but only an existing advert that got no fill logs the "not
    // ready" line.
    if (GetParam().startFirst) te.frames(3);
    int fails = 0, successes = 0;
    manager().ShowRewardedAd([&] { ++successes; }, [&] { ++fails; });
    // Checked with no frame in between: the callback runs inside the call. The 5 s that follow
    // would reveal a second, late one.
    EXPECT_EQ(fails, 1);
    te.seconds(5);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(te.logged("Rewarded ad is not ready yet"), GetParam().notReadyLine);
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedNothingLoadedTest,
                         ::testing::Values(NothingLoaded{false, false}, NothingLoaded{true, true}));

// Both counts may be 0: closing the video before the reward is earned runs neither callback, as
// failure means here that no video could be shown.
struct RewardedCase {
    SimulatedAdsBehaviour::Close close;
    bool showFails;
    bool closeByTapFirst;  // the child taps the close control before the countdown ends
    int successes, fails;
};

class RewardedShowTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedShowTest, SuccessRunsOnTheFrameThreadOnlyWhenTheRewardIsEarned) {
    const RewardedCase& c = GetParam();
    SimulatedAdsBehaviour b = instantAds();
    b.rewardedClose = c.close;
    b.showFails = c.showFails;
    sdk.setBehaviour(b);
    startManager();
    // Needed for the check below, since an advert not loaded would report failure inside the call.
    ASSERT_TRUE(manager().rewardedAd->isLoaded());
    std::thread::id frameThread = std::this_thread::get_id(), rewardRaisedOn;
    // Records the thread that raises the event itself, to set it against the thread that runs the
    // callbacks: the manager has to carry the reward from the SDK's worker over to the frame.
    manager().rewardedAd->onUserEarnedReward.subscribe(this, [&](const AdReward&) {
        rewardRaisedOn = std::this_thread::get_id();
    });
    std::vector<std::thread::id> ranOn;
    int successes = 0, fails = 0;
    manager().ShowRewardedAd([&] { ++successes; ranOn.push_back(std::this_thread::get_id()); },
                             [&] { ++fails; ranOn.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(successes + fails, 0);      // a loaded video answers later, never inside the call
    te.seconds(0.5f);
    // Half a second into a 2 s video, so this tap comes before the reward.
    if (c.closeByTapFirst) {
        EXPECT_TRUE(te.click("AdsOverlay/Rewarded/Close"));
    }
    te.seconds(b.videoSeconds + 2);
    // The waits add up to 4.5 s, past the end of the video. An untouched ByUser video is still up
    // here and must be closed; in the other two modes the SDK has closed it itself.
    if (sdk.screen().fullScreen == FullScreenAd::Rewarded) te.click("AdsOverlay/Rewarded/Close");
    te.frames(3);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(fails, c.fails);
    for (auto id : ranOn) EXPECT_EQ(id, frameThread);
    // Without a reward the handler never ran and the recorded id is still the default one.
    if (c.successes) {
        EXPECT_EQ(rewardRaisedOn, sdk.workerThread());
    }
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    EXPECT_EQ(te.logged("RewardedAdClosed event received"), !c.showFails);
}

using Close = SimulatedAdsBehaviour::Close;
INSTANTIATE_TEST_SUITE_P(Ads, RewardedShowTest,
                         ::testing::Values(RewardedCase{Close::ByUser, false, false, 1, 0},
                                           RewardedCase{Close::ByUser, false, true, 0, 0},
                                           RewardedCase{Close::AfterReward, false, false, 1, 0},
                                           RewardedCase{Close::BeforeReward, false, false, 0, 0},
                                           RewardedCase{Close::ByUser, true, false, 0, 1}));

class AppOpenAgeTest : public AdsTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(AppOpenAgeTest, AnAppOpenAdvertLoadedFourHoursAgoOrMoreIsNotShown) {
    auto [minutesOld, shown] = GetParam();
    UtcTime now = std::chrono::system_clock::now();
    ASSERT_TRUE(te.load(0));
    // Installed before the first frame so that loading and the later age check read the same
    // clock, which moves only when the test moves it.
    manager().utcNow = [&now] { return now; };
    te.frames(3);
    ASSERT_TRUE(manager().OpenAppAd);
    now += std::chrono::minutes(minutesOld);
    EXPECT_EQ(manager().IsAdAvailable(), shown);
    manager().ShowAppOpenAd();
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen == FullScreenAd::AppOpen, shown);
    EXPECT_EQ(te.logged("Displayed app open ad"), shown);
    if (!shown) return;
    manager().ShowAppOpenAd();            // already on screen: nothing more happens
    te.frames(2);
    EXPECT_EQ(logCount("Displayed app open ad"), 1);
    EXPECT_TRUE(te.click("AdsOverlay/AppOpen/Close"));
    te.frames(3);
    EXPECT_TRUE(te.logged("Closed app open ad"));
    EXPECT_FALSE(manager().isShowingAd);
    EXPECT_TRUE(manager().OpenAppAd);     // the next one has loaded
}

// 4 h are 240 minutes, so 239 and 240 stand on either side of the limit, which itself counts as
// too old.
INSTANTIATE_TEST_SUITE_P(Ads, AppOpenAgeTest,
                         ::testing::Values(std::pair{0, true}, std::pair{239, true}, std::pair{240, false},
                                           std::pair{600, false}));

TEST_F(ManagerTest, ANativeAdvertShowsOnItsPanelInTheFrameAfterItArrives) {
    ASSERT_TRUE(te.load(0));
    SceneObject* panel = te.find("AdsManager/NativeAdCanvas/Panel");
    ASSERT_TRUE(panel);
    // Bounded, as the frame of the arrival depends on the SDK; the loop ends right after the frame
    // whose events logged the load.
    for (int i = 0; i < 10 && !te.logged("Native ad loaded."); ++i) {
        te.frames(1);
        EXPECT_FALSE(panel->activeSelf());
    }
    ASSERT_TRUE(te.logged("Native ad loaded."));
    EXPECT_FALSE(panel->activeSelf());    // not during the event
    EXPECT_EQ(panel->findChild("Headline")->get<UiText>()->text, "");
    te.frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->findChild("Headline")->get<UiText>()->text, "Test Ad: Button Box");
    EXPECT_EQ(panel->findChild("Advertiser")->get<UiText>()->text, "Sample Toy Shop");
    EXPECT_EQ(panel->findChild("CallToAction")->get<UiText>()->text, "Open");
    EXPECT_EQ(panel->findChild("Icon")->get<UiPicture>()->texture, "ad_native_icon.svg");
    EXPECT_EQ(panel->findChild("AdChoices")->get<UiPicture>()->texture, "ad_choices.svg");
    manager().HideNativeAd();
    EXPECT_FALSE(panel->parent()->get<UiCanvas>()->enabled);
    manager().ShowNativeAd();
    EXPECT_TRUE(panel->parent()->get<UiCanvas>()->enabled);
}

TEST_F(ManagerTest, RewardedInterstitialPaysThroughItsCallbackAndReloadsWhenDismissed) {
    startManager();
    ASSERT_TRUE(manager().rewardedInterstitialAd);
    manager().ShowRewardedInterstitialAd();
    // Half a second beyond the video's 2 s, so the reward is due before the checks.
    te.seconds(instantAds().videoSeconds + 0.5f);
    EXPECT_TRUE(te.logged("Rewarded interstitial ad has presented."));
    EXPECT_TRUE(te.logged("Rewarded interstitial ad has received a paid event."));
    EXPECT_TRUE(te.logged("Reward Interstitial"));
    EXPECT_TRUE(te.click("AdsOverlay/RewardedInterstitial/Close"));
    te.frames(3);
    EXPECT_TRUE(te.logged("Rewarded interstitial ad has dismissed presentation."));
    EXPECT_EQ(loadsOf({manager().RewardedInterstitialId}).size(), 2u);
}


// Every format the manager loads asks with the scene's three tags, and the SDK logs them.
TEST_F(ManagerTest, EveryRequestOfEveryFormatCarriesTheChildTags) {
    ASSERT_TRUE(te.load(0));
    // Has to come before the first frame, because the start already builds requests from these
    // tags.
    manager().childDirectedTreatment = manager().underAgeOfConsent = manager().nonPersonalizedAds = true;
    te.frames(3);
    ASSERT_TRUE(manager().initialized);
    manager().ShowRewardedInterstitialAd();
    std::set<std::string> kinds;
    for (const AdLoadRecord& r : sdk.requests()) {
        kinds.insert(r.kind);
        EXPECT_TRUE(r.request.tagForChildDirectedTreatment && r.request.tagForUnderAgeOfConsent &&
                    r.request.nonPersonalizedAds)
            << r.kind;
    }
    // Comparing the whole set matters because the loop alone would also pass on an empty list or
    // with a format that never asked.
    EXPECT_EQ(kinds, (std::set<std::string>{"banner", "medium-rectangle", "interstitial", "rewarded",
                                            "rewarded-interstitial", "app-open", "native"}));
    EXPECT_TRUE(te.logged("Ad request: native " + manager().NativeId +
                          " (child-directed yes, under the age of consent yes, non-personalised yes)"));
    // The singleton makes its request apart from the manager's start, yet the child tag reaches it
    // too; back() is that request, as LoadAd() records it at once.
    AppOpenAdManager::Instance().LoadAd();
    EXPECT_TRUE(sdk.requests().back().request.tagForChildDirectedTreatment);
}

// With no fill, the native advert is asked for again after 5 s, then 10, 20 and 40 s.
TEST_F(ManagerTest, AFailedNativeLoadIsRetriedAfterADoublingDelay) {
    sdk.setBehaviour([] { auto b = instantAds(); b.fill = false; return b; }());
    startManager();
    // The four waits add up to 75 s, so 80 s take in the first load and four retries.
    te.seconds(80);
    std::vector<double> at;
    for (const AdLoadRecord& r : sdk.requests())
        if (r.kind == "native") at.push_back(r.at);
    ASSERT_EQ(at.size(), 5u);
    const double gaps[] = {5, 10, 20, 40};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i + 1] - at[i], gaps[i], 0.1) << i;
}

// At most one interstitial, rewarded interstitial or app-open advert within the gap; a
// rewarded video the player asks for always shows. A gap of 0 lets them follow at once.
TEST_F(ManagerTest, FullScreenAdvertsKeepTheirGapButARewardedVideoIsNeverHeldBack) {
    startManager();
    manager().minimumFullScreenGap = 20;
    // Asks for one advert, tells whether that kind came up, and closes it so that the next request
    // meets an empty screen and not an advert still up.
    auto shows = [&](auto show, FullScreenAd kind) {
        show();
        te.frames(2);
        bool up = sdk.screen().fullScreen == kind;
        if (up) {
            sdk.closeFullScreen();
            te.frames(3);
        }
        return up;
    };
    auto interstitial = [&] { manager().ShowInterstitial(); };
    auto rewarded = [&] { manager().ShowRewardedAd([] {}, [] {}); };
    auto rewardedInterstitial = [&] { manager().ShowRewardedInterstitialAd(); };
    auto appOpen = [&] { manager().ShowAppOpenAd(); };
    EXPECT_TRUE(shows(interstitial, FullScreenAd::Interstitial));
    EXPECT_FALSE(shows(interstitial, FullScreenAd::Interstitial));
    EXPECT_TRUE(te.logged("Interstitial held back"));
    EXPECT_FALSE(shows(rewardedInterstitial, FullScreenAd::RewardedInterstitial));
    EXPECT_FALSE(shows(appOpen, FullScreenAd::AppOpen));
    EXPECT_TRUE(shows(rewarded, FullScreenAd::Rewarded));
    // 15 s after the video lies inside the 20 s gap; the 6 s added below bring it to 21 s and the
    // app-open advert may show.
    te.seconds(15);
    EXPECT_FALSE(shows(interstitial, FullScreenAd::Interstitial));  // the rewarded video counts
    te.seconds(6);
    EXPECT_TRUE(shows(appOpen, FullScreenAd::AppOpen));
    manager().minimumFullScreenGap = 0;
    EXPECT_TRUE(shows(interstitial, FullScreenAd::Interstitial));
    EXPECT_TRUE(shows(rewardedInterstitial, FullScreenAd::RewardedInterstitial));
}

// The app-open adverts of the plain singleton keep the same gap as the manager's own.
TEST_F(ManagerTest, TheAppOpenSingletonKeepsTheGapAfterTheManagersInterstitial) {
    startManager();
    manager().minimumFullScreenGap = 20;
    AppOpenAdManager& single = AppOpenAdManager::Instance();
    // Called by hand, as no demo object drives the singleton here; the manager's own app-open
    // advert is a separate one.
    single.LoadAd();
    te.frames(2);
    ASSERT_TRUE(single.IsAdAvailable());
    manager().ShowInterstitial();
    te.frames(2);
    sdk.closeFullScreen();
    te.frames(3);
    single.ShowAdIfAvailable();
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    EXPECT_TRUE(te.logged("App open ad held back"));
    te.seconds(21);
    // Being held back did not use the advert up: after 21 s it shows without another LoadAd()
    // here.
    single.ShowAdIfAvailable();
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::AppOpen);
}

// Both ways of asking for a rewarded video start a load only once the SDK has started.
TEST_F(ManagerTest, NeitherRewardedShowLoadsBeforeTheSdkHasStarted) {
    SimulatedAdsBehaviour slowStart = instantAds();
    slowStart.startSeconds = 10;
    sdk.setBehaviour(slowStart);
    ASSERT_TRUE(te.load(0));
    te.frames(2);
    int fails = 0;
    manager().ShowRewardedAd();
    manager().ShowRewardedAd([] {}, [&] { ++fails; });
    te.frames(2);
    // Only the form with callbacks can report the failure, and it does so although no load was
    // started.
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(loadsOf({manager().RewardedVideoId}).empty());
    // Passes the 10 s start. A load queued by either early call would make the count more than 1.
    te.seconds(11);
    EXPECT_EQ(loadsOf({manager().RewardedVideoId}).size(), 1u);  // the preload, once started
}

struct AnnounceCase {
    bool wanted, loaded, gapPassed, shown;
};

class Announce : public AdsTest, public ::testing::WithParamInterface<AnnounceCase> {};

// What the loading screen is told is what the next scene's interstitial does.
TEST_P(Announce, TheAnswerToTheLoadingScreenHoldsForTheSceneItOpens) {
    const AnnounceCase& c = GetParam();
    if (!c.loaded) sdk.setBehaviour([] { auto b = instantAds(); b.fill = false; return b; }());
    startManager();
    manager().minimumFullScreenGap = 20;
    if (!c.gapPassed) {
        manager().ShowRewardedAd();  // a video the player asked for starts the gap
        te.frames(2);
        sdk.closeFullScreen();
        te.frames(3);
    }
    EXPECT_EQ(manager().AnnounceInterstitial(c.wanted, 0), c.shown);
    te.seconds(21);  // the gap passes while the loading screen fills: the answer still holds
    manager().ShowInterstitial();
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen == FullScreenAd::Interstitial, c.shown);
}

// Only the first row meets all three conditions; each of the others fails exactly one. In the
// last, the 20 s gap is over by the time of ShowInterstitial(), yet the earlier refusal still
// stands.
INSTANTIATE_TEST_SUITE_P(Cases, Announce,
                         ::testing::Values(AnnounceCase{true, true, true, true}, AnnounceCase{false, true, true, false},
                                           AnnounceCase{true, false, true, false},
                                           AnnounceCase{true, true, false, false}));

// The back key closes a full-screen advert and never reaches the game under it.
TEST_F(ManagerTest, TheBackKeyClosesAFullScreenAdvertAndTheGameNeverSeesIt) {
    startManager();
    manager().ShowInterstitial();
    te.frames(2);
    ASSERT_EQ(sdk.screen().fullScreen, FullScreenAd::Interstitial);
    std::vector<bool> seen;
    // Records for each frame what the game would read, so a key that slips through for one frame
    // is caught too.
    te.engine().addFrameHook([&] { seen.push_back(te.engine().backReleased()); });
    te.back();
    te.frames(2);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
    te.back();
    // Just one frame, so that the last entry belongs to the frame of this key.
    te.frames(1);
    EXPECT_TRUE(seen.back());  // with nothing on screen, the game has its back key again
}

}  // namespace
}  // namespace thimble::test
