/*
 * Drives the app-open singleton through a small scene object and checks the life of its advert:
 * loaded when the object starts, shown once, then replaced after closing or a failed show. Loading
 * and showing are answered through the SDK's worker, so a few frames run before a result is
 * checked. The singleton is static state that the fixture drops around each test.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/na_script.h"
#include "ads/open_app_demo_script.h"
#include "ads_test_fixture.h"

namespace thimble::test {
namespace {

class AppOpenManagerTest : public AdsTest {
protected:
    // A scene object driving the singleton, as a scene that wants app-open adverts has.
    OpenAppDemoScript& demo() {
        SceneObject& o = te.engine().createObject("AppOpen");
        return o.add<OpenAppDemoScript>();
    }
};

TEST_F(AppOpenManagerTest, AnAdvertIsShownOnceThenANewOneLoads) {
    OpenAppDemoScript& script = demo();
    te.frames(2);
    AppOpenAdManager& m = AppOpenAdManager::Instance();
    ASSERT_TRUE(m.IsAdAvailable());
    script.ShowOpenAppAd();
    te.frames(2);
    EXPECT_TRUE(m.isShowingAd);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::AppOpen);
    EXPECT_TRUE(te.logged("Displayed app open ad"));
    EXPECT_TRUE(te.logged("Recorded ad impression"));
    EXPECT_TRUE(te.logged("Received paid event. (currency: USD, value: 1500"));
    script.ShowOpenAppAd();  // on screen already: nothing more
    EXPECT_TRUE(te.click("AdsOverlay/AppOpen/Close"));
    te.frames(3);
    EXPECT_TRUE(te.logged("Closed app open ad"));
    EXPECT_FALSE(m.isShowingAd);
    EXPECT_TRUE(m.IsAdAvailable());  // the next one
    // The first load and the replacement; the second show request, made with the advert on screen,
    // added none.
    EXPECT_EQ(loadsOf({AppOpenAdManager::AD_UNIT_ID}).size(), 2u);
}

TEST_F(AppOpenManagerTest, AnAdvertThatFailsToShowIsForgottenAndReplaced) {
    SimulatedAdsBehaviour noShow = instantAds();
    // Loading still succeeds here; only the later show fails.
    noShow.showFails = true;
    sdk.setBehaviour(noShow);
    OpenAppDemoScript& script = demo();
    te.frames(2);
    script.ShowOpenAppAd();
    te.frames(3);
    EXPECT_TRUE(te.logged("Failed to present the ad (reason: The ad failed to show.)"));
    EXPECT_EQ(loadsOf({AppOpenAdManager::AD_UNIT_ID}).size(), 2u);
}

TEST_F(AppOpenManagerTest, NothingIsAskedForBeforeThePrivacyNoticeIsAnswered) {
    forgetPrivacyAnswer();
    // Scene 0 brings the manager too, so the empty request list covers both it and the singleton.
    ASSERT_TRUE(te.load(0));
    demo();
    te.frames(3);
    EXPECT_TRUE(sdk.requests().empty());
    EXPECT_FALSE(AppOpenAdManager::Instance().IsAdAvailable());
}

TEST_F(AppOpenManagerTest, AFailedLoadIsLoggedWithItsReason) {
    SimulatedAdsBehaviour noFill = instantAds();
    noFill.fill = false;
    sdk.setBehaviour(noFill);
    demo();
    te.frames(2);
    EXPECT_TRUE(te.logged("Failed to load the ad. (reason: No fill.)"));
    EXPECT_FALSE(AppOpenAdManager::Instance().IsAdAvailable());
}

TEST_F(AppOpenManagerTest, AnAdvertLoadedFourHoursAgoIsNoLongerAvailable) {
    UtcTime now = std::chrono::system_clock::now();
    // The clock reads the local by reference, so adding hours to it ages the advert without
    // waiting. Exactly 4 h already counts as too old.
    AppOpenAdManager::Instance().utcNow = [&now] { return now; };
    demo();
    te.frames(2);
    now += std::chrono::hours(4);
    EXPECT_FALSE(AppOpenAdManager::Instance().IsAdAvailable());
}

TEST_F(AppOpenManagerTest, OnlyTheFirstHolderOfNAScriptSurvives) {
    SceneObject& first = te.engine().createObject("First");
    first.add<NAScript>().awake();
    SceneObject& second = te.engine().createObject("Second");
    second.add<NAScript>().awake();
    // Gives the removal of the second object a frame to take effect; its reference must not be
    // used after this.
    te.frames(1);
    EXPECT_TRUE(first.persistent());
    EXPECT_EQ(NAScript::instance, first.get<NAScript>());
    EXPECT_EQ(te.find("Second"), nullptr);
}

}  // namespace
}  // namespace thimble::test
