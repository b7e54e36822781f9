/*
 * Tests the simulated ads from the bottom up: the option text that selects a behaviour, the worker
 * that runs timed tasks, and the SDK inside a test engine. The SDK tests start a request and then
 * step the engine's clock, so delays pass in simulated time without sleeping. Callbacks write to
 * plain local variables that the test reads after the step, which relies on the step not returning
 * before due callbacks have finished.
 */
#include "platform/simulated_ads/simulated_ads_sdk.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/simulated_ads/timed_worker.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// The fields after valid are compared for accepted options only; refused cases leave them out, and
// they are zero-initialized.
struct ParseCase {
    const char* option;
    bool valid;
    bool fill;
    int failFirst;
    bool showFails;
    SimulatedAdsBehaviour::Close close;
};

class AdsOptionTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AdsOptionTest, EveryCommandLineModeReadsAsItsBehaviour) {
    const ParseCase& c = GetParam();
    auto b = parseAdsBehaviour(c.option);
    // Fatal on a mismatch, so past the next line b holds a value and the case expects one.
    ASSERT_EQ(b.has_value(), c.valid);
    if (!b) return;
    EXPECT_EQ(b->fill, c.fill);
    EXPECT_EQ(b->failFirst, c.failFirst);
    EXPECT_EQ(b->showFails, c.showFails);
    EXPECT_EQ(b->rewardedClose, c.close);
}

using Close = SimulatedAdsBehaviour::Close;
// The count after "fail-first:" must be present, not negative and free of trailing text. "slow"
// equals "fill" in the four fields compared here.
INSTANTIATE_TEST_SUITE_P(Ads, AdsOptionTest,
                         ::testing::Values(ParseCase{"fill", true, true, 0, false, Close::ByUser},
                                           ParseCase{"nofill", true, false, 0, false, Close::ByUser},
                                           ParseCase{"fail-first:3", true, true, 3, false, Close::ByUser},
                                           ParseCase{"noshow", true, true, 0, true, Close::ByUser},
                                           ParseCase{"close-early", true, true, 0, false, Close::BeforeReward},
                                           ParseCase{"close-late", true, true, 0, false, Close::AfterReward},
                                           ParseCase{"slow", true, true, 0, false, Close::ByUser},
                                           ParseCase{"fail-first:", false}, ParseCase{"fail-first:-1", false},
                                           ParseCase{"fail-first:2x", false}, ParseCase{"sometimes", false}));

TEST(TimedWorker, RunsTasksOnItsOwnThreadInDueOrderOnlyOnceTheirTimeHasCome) {
    TimedWorker worker;
    std::vector<int> ran;
    std::thread::id where;
    // The pushed numbers give the expected order, not the order of scheduling: the task due at 0.5
    // goes first, and the two due at 1.0 keep the order in which they were scheduled.
    worker.schedule(1.0, [&] { ran.push_back(2); });
    worker.schedule(0.5, [&] { ran.push_back(1); where = std::this_thread::get_id(); });
    worker.schedule(1.0, [&] { ran.push_back(3); });
    worker.advanceTo(0.75);
    EXPECT_EQ(ran, std::vector<int>{1});
    // A task due exactly at the new time runs. The vector is read right afterwards without a lock,
    // so advanceTo must wait for the worker to finish its due tasks.
    worker.advanceTo(1.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(where, worker.threadId());
    EXPECT_NE(where, std::this_thread::get_id());
}

class SimulatedSdkTest : public ::testing::Test {
protected:
    // Must stay above sdk: the SDK is built from this engine and has to be destroyed before it.
    TestEngine te{fixtures() / "engine"};
    SimulatedAdsSdk sdk{te.engine()};
};

TEST_F(SimulatedSdkTest, ItStartsAfterItsDelayAndReportsOnItsWorkerThread) {
    // Constructing the SDK is enough to make it the engine's ads SDK; the test makes no
    // registering call.
    EXPECT_EQ(te.engine().adsSdk(), &sdk);
    std::thread::id reportedOn;
    bool ready = false;
    sdk.initialize([&](const InitializationStatus&) {
        reportedOn = std::this_thread::get_id();
        ready = true;
    });
    // The two steps bracket the start: not ready at 0.45 seconds, ready by 0.55.
    te.seconds(0.45f);
    EXPECT_FALSE(ready);
    te.seconds(0.1f);
    EXPECT_TRUE(ready);
    EXPECT_EQ(reportedOn, sdk.workerThread());
    EXPECT_EQ(sdk.initializeCalls(), 1);
}

TEST_F(SimulatedSdkTest, TheFirstLoadsFailAsToldThenLoadsFill) {
    SimulatedAdsBehaviour b;
    b.failFirst = 2;
    b.loadSeconds = 0.3;
    sdk.setBehaviour(b);
    std::vector<std::string> outcomes;
    // Each pass makes a new ad, so the failures are counted across the SDK and not per ad. With
    // loads of 0.3 seconds, the check at 0.2 finds the load pending and the one at 0.4 finds it
    // settled.
    for (int i = 0; i < 3; ++i) {
        auto ad = sdk.createInterstitialAd("unit");
        ad->onAdLoaded.subscribe(this, [&outcomes] { outcomes.push_back("loaded"); });
        ad->onAdFailedToLoad.subscribe(this, [&outcomes](const AdError& e) { outcomes.push_back(e.message); });
        ad->load(AdRequest{});
        te.seconds(0.2f);
        EXPECT_EQ(outcomes.size(), size_t(i));  // still loading
        te.seconds(0.2f);
        EXPECT_EQ(ad->isLoaded(), i == 2);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"No fill.", "No fill.", "loaded"}));
    EXPECT_EQ(sdk.loads(), (std::vector<std::string>{"unit", "unit", "unit"}));
}

TEST_F(SimulatedSdkTest, ALoadWhileOfflineFailsWithANetworkError) {
    te.platform().setNetwork(0);
    auto loader = sdk.createNativeAdLoader("native");
    std::string failure;
    loader->onAdFailedToLoad.subscribe(this, [&failure](const AdError& e) { failure = e.message; });
    loader->load(AdRequest{});
    // No behaviour is set here, so half a second has to cover the default load time.
    te.seconds(0.5f);
    EXPECT_EQ(failure, "Network error.");
}

TEST_F(SimulatedSdkTest, ARewardedVideoCountsDownOnScreenAndPaysWhenItEnds) {
    SimulatedAdsBehaviour b;
    // With no load time a single frame is enough for the ad to be ready to show.
    b.loadSeconds = 0;
    sdk.setBehaviour(b);
    auto ad = sdk.createRewardedAd("rewarded");
    int rewards = 0, closes = 0;
    ad->onUserEarnedReward.subscribe(this, [&rewards](const AdReward&) { ++rewards; });
    ad->onAdClosed.subscribe(this, [&closes] { ++closes; });
    ad->load(AdRequest{});
    te.frames(1);
    ad->show();
    te.seconds(1.5f);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::Rewarded);
    // The figures fit a video of five seconds with the remainder rounded up: 5 - 1.5 leaves 3.5,
    // shown as 4. The next step reaches 5.1 seconds, just past the end.
    EXPECT_EQ(te.find("AdsOverlay/Rewarded/Countdown")->get<UiText>()->text, "Reward in 4");
    te.seconds(3.6f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(te.find("AdsOverlay/Rewarded/Countdown")->get<UiText>()->text, "Reward earned!");
    EXPECT_TRUE(te.click("AdsOverlay/Rewarded/Close"));
    te.frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(te.find("AdsOverlay/Rewarded")->activeSelf());
}

}  // namespace
}  // namespace thimble::test
