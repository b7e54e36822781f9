/*
 * Loads the numbered fixture scenes headlessly and checks how the advertising component in a scene
 * reacts to where the player has been, the stored privacy answer and the network. Statics such as
 * AdsScript::is_Active stand for that past, so a test sets them before te.load(), because the
 * starting scene reads them. After the load a few frames run the start code and let the simulated
 * SDK deliver, and then settings, log, popup and screen are compared. Tests that count SDK starts
 * use startSlowManager(), while those that need adverts already loaded use startManager().
 */
#include "ads/ads_script.h"

#include "ads/concent_and_policy.h"
#include "ads_test_fixture.h"

namespace thimble::test {
namespace {

class AdsScriptTest : public AdsTest {
protected:
    // The persistent game manager the main menu would have made, with six popup entries.
    SceneObject& makeGameManager() {
        SceneObject* gm = te.engine().instantiate(te.engine().loadTemplate("GameManager"));
        // The test loads its scene after this call, so without persistence the object would go
        // with the old scene and the returned reference would dangle.
        te.engine().dontDestroyOnLoad(*gm);
        return *gm;
    }
    // The manager of scene 0 with an SDK that takes long to start, so that every start
    // request reaches the SDK.
    void startSlowManager() {
        SimulatedAdsBehaviour slow = instantAds();
        // The tests run only a handful of frames, far less than 100 s, so the SDK is still
        // starting when the menu or consent scene asks again.
        slow.startSeconds = 100;
        sdk.setBehaviour(slow);
        ASSERT_TRUE(te.load(0));
        te.frames(2);
        ASSERT_EQ(sdk.initializeCalls(), 1);
    }
    SettingsStore& settings() { return te.engine().settings(); }
};

TEST_F(AdsScriptTest, APlayerWhoNeverAnsweredThePrivacyNoticeStartsNoAdvertisingInTheMenu) {
    forgetPrivacyAnswer();
    ASSERT_TRUE(te.load(1));
    te.frames(2);
    EXPECT_TRUE(te.logged("Not initialize"));
    // Relies on logged() not finding this word inside the "Not initialize" line above.
    EXPECT_FALSE(te.logged("initialize"));
    EXPECT_FALSE(settings().HasKey("ConsentSet"));
    EXPECT_FALSE(settings().HasKey("Privacy"));
    // The single menu start is still unspent; the next test finds this flag false once a start was
    // made.
    EXPECT_TRUE(GameManager::Ads_Intialize);
    EXPECT_TRUE(AdsScript::is_Active);
}

TEST_F(AdsScriptTest, AnAnswerFromAnEarlierRunStartsAdvertisingOnTheFirstMenuStartOnly) {
    startSlowManager();
    // Scene 0 has made one call and the first visit makes the second; the second visit adds none,
    // which leaves one log line and two calls.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(te.load(1));
        te.frames(2);
    }
    EXPECT_EQ(logCount("initialize"), 1);
    EXPECT_EQ(sdk.initializeCalls(), 2);
    EXPECT_FALSE(settings().HasKey("ConsentSet"));  // no consent was asked
    EXPECT_EQ(settings().GetInt("Privacy"), 1);
    EXPECT_FALSE(GameManager::Ads_Intialize);
}

TEST_F(AdsScriptTest, OfflineTheMenuNeitherAsksNorStarts) {
    te.platform().setNetwork(0);
    ASSERT_TRUE(te.load(1));
    te.frames(2);
    EXPECT_FALSE(te.logged("Not initialize"));
    EXPECT_FALSE(te.logged("initialize"));
}

TEST_F(AdsScriptTest, TheSharedTouchStateIsResetWhenTheSceneStarts) {
    GameController::Counter = 3;
    GameController::stop = true;
    GameManager::is_Setting = true;
    ASSERT_TRUE(te.load(4));
    te.frames(1);
    EXPECT_EQ(GameController::Counter, 0);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(GameManager::is_Setting);
    te.platform().pushFinger({7, PointerPhase::Down, {600, 400}});  // the scene switched multi-touch off
    te.frames(1);
    EXPECT_EQ(te.engine().pointer().otherFingers, 0);
}

// For a scene without the button the test returns early, so the last three values of such a row
// are never compared.
struct PopupCase {
    int scene;
    bool buttonShown;
    Vec2 buttonAt;
    float entryY;
    bool extraEntriesShown;
};

class SettingsPopupTest : public AdsScriptTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(SettingsPopupTest, TheSettingsButtonAndPopupEntriesFitTheKindOfScene) {
    const PopupCase& c = GetParam();
    AdsScript::is_Active = true;
    SceneObject& gm = makeGameManager();
    SceneObject* entries = gm.findChild("Canvas/Popup/Entries");
    // Entry 4 starts in the opposite state, so the check below passes only if the scene start
    // really switched it.
    entries->child(4)->SetActive(!c.extraEntriesShown);
    ASSERT_TRUE(te.load(c.scene));
    te.frames(1);
    SceneObject* button = gm.findChild("Canvas/SettingButton");
    EXPECT_EQ(button->activeSelf(), c.buttonShown);
    if (!c.buttonShown) return;
    EXPECT_EQ(button->localPosition().xy(), c.buttonAt);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(entries->child(i)->localPosition().y, c.entryY) << "entry " << i;
        // The four entries keep a row centred on 0, two units apart: x is -3, -1, 1 and 3.
        EXPECT_FLOAT_EQ(entries->child(i)->localPosition().x, float(2 * i - 3)) << "entry " << i;
    }
    EXPECT_EQ(entries->child(4)->activeSelf(), c.extraEntriesShown);
    EXPECT_EQ(entries->child(5)->activeSelf(), c.extraEntriesShown);
}

INSTANTIATE_TEST_SUITE_P(Ads, SettingsPopupTest,
                         ::testing::Values(PopupCase{0, false, {}, 0, true},
                                           PopupCase{1, true, {-45, -100}, -20, false},
                                           PopupCase{8, true, {-45, -100}, -20, false},
                                           PopupCase{11, true, {-45, -100}, -20, false},
                                           PopupCase{5, true, {-45, -130}, 20, true},
                                           PopupCase{2, true, {-45, -130}, 20, true}));

// A row states the past of the player (menuVisited goes to is_Active, cameThroughSettings to
// is_Ads) and what should be on screen three frames after the load.
struct InterstitialCase {
    int scene;
    bool menuVisited;
    bool cameThroughSettings;
    bool gapHolds;  // a full-screen advert came up a moment ago
    bool shown;
    bool banner;  // on screen afterwards: the scene's own, or in place of its interstitial
};

class SceneInterstitialTest : public AdsScriptTest, public ::testing::WithParamInterface<InterstitialCase> {};

// A scene whose interstitial does not go up shows its banner in its place.
TEST_P(SceneInterstitialTest, TheSceneNamedByAdsIdShowsAnInterstitialOrElseItsBanner) {
    const InterstitialCase& c = GetParam();
    startManager();
    // 90 s is far longer than the few frames between the rewarded video and the scene, so where
    // gapHolds is set the interstitial must still be held back.
    manager().minimumFullScreenGap = 90;
    manager().HideBanner();  // as the loading bar leaves it
    if (c.gapHolds) {
        manager().ShowRewardedAd();
        te.frames(2);
        // Closed before the scene loads, so a full-screen advert found later can only be the
        // scene's own.
        sdk.closeFullScreen();
        te.frames(3);
    }
    AdsScript::is_Active = c.menuVisited;
    AdsScript::is_Ads = c.cameThroughSettings;
    ASSERT_TRUE(te.load(c.scene));
    te.frames(3);
    EXPECT_EQ(sdk.screen().fullScreen == FullScreenAd::Interstitial, c.shown);
    EXPECT_EQ(sdk.screen().banner, c.banner);
    // "ok" is logged once for the interstitial asked for and once more where the scene carries a banner.
    const AdsScript& ads = *te.find("Ads")->get<AdsScript>();
    // Repeats the condition for asking, not for showing: with the gap holding, scene 8 still logs
    // its request although nothing comes up. Before the menu was visited both terms are 0 and no
    // "ok" appears.
    const bool asked = c.menuVisited && !c.cameThroughSettings && ads.ads_ID == c.scene;
    const bool carriesBanner = c.menuVisited && ads.is_Banner;
    EXPECT_EQ(logCount("ok"), int(asked) + int(carriesBanner));
}

INSTANTIATE_TEST_SUITE_P(Ads, SceneInterstitialTest,
                         ::testing::Values(InterstitialCase{2, true, false, false, true, false},
                                           InterstitialCase{8, true, false, false, true, false},
                                           InterstitialCase{8, true, false, true, false, true},
                                           InterstitialCase{2, true, true, false, false, true},
                                           InterstitialCase{2, false, false, false, false, false},
                                           InterstitialCase{5, true, false, false, false, true}));

class LoadingBannerTest : public AdsScriptTest, public ::testing::WithParamInterface<std::tuple<bool, int, bool>> {};

TEST_P(LoadingBannerTest, TheLoadingScreenFlagsTheBannerOnceTheMenuWasVisitedAndOnline) {
    auto [menuVisited, network, flagged] = GetParam();
    AdsScript::is_Active = menuVisited;
    te.platform().setNetwork(network);
    ASSERT_TRUE(te.load(0));
    te.frames(1);
    EXPECT_EQ(te.find("Ads")->get<AdsScript>()->banner, flagged);
    EXPECT_EQ(te.logged("ok"), flagged);
}

// Network 0 is offline, 1 and 2 are both online; the last row is online but lacks the menu visit.
INSTANTIATE_TEST_SUITE_P(Ads, LoadingBannerTest,
                         ::testing::Values(std::tuple{true, 2, true}, std::tuple{true, 1, true},
                                           std::tuple{true, 0, false}, std::tuple{false, 2, false}));

TEST_F(AdsScriptTest, ASceneCarryingTheBannerBringsBackWhatTheLoadingBarHid) {
    startManager();
    AdsScript::is_Active = true;
    ASSERT_TRUE(sdk.screen().banner);
    manager().HideBanner();  // what a full loading bar does
    te.frames(2);
    ASSERT_FALSE(sdk.screen().banner);
    ASSERT_TRUE(te.load(4));  // an activity
    te.frames(2);
    EXPECT_TRUE(sdk.screen().banner);
    EXPECT_TRUE(te.engine().find("Ads")->get<AdsScript>()->banner);
}

TEST_F(AdsScriptTest, TheConsentPanelAsksOnceAndAdvertisingStartsWhateverTheAnswer) {
    startSlowManager();
    ASSERT_TRUE(te.load(3));
    te.frames(1);
    SceneObject* panel = te.find("Consent/ConsentPanel");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(sdk.initializeCalls(), 1);  // no answer yet: it starts nothing
    te.find("Consent")->get<ConcentAndPolicy>()->Decline();
    EXPECT_EQ(settings().GetInt("ConsentSet"), 0);
    // Declining stores 0, so the key's presence, not its value, marks the question as answered.
    EXPECT_TRUE(settings().HasKey("ConsentSet"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(sdk.initializeCalls(), 2);
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(te.load(3));
        te.frames(1);
        EXPECT_FALSE(te.find("Consent/ConsentPanel")->activeSelf());
    }
    // Each visit with an answer stored asks for a start again: 2 after Decline(), then one for
    // each of the two visits.
    EXPECT_EQ(sdk.initializeCalls(), 4);
    // A later Accept() replaces the stored refusal even though the panel is hidden.
    te.find("Consent")->get<ConcentAndPolicy>()->Accept();
    EXPECT_EQ(settings().GetInt("ConsentSet"), 1);
}

TEST_F(AdsScriptTest, ThePrivacyPanelOpensAndClosesOnItsControls) {
    ASSERT_TRUE(te.load(3));
    te.frames(1);
    auto* consent = te.find("Consent")->get<ConcentAndPolicy>();
    consent->ShowPrivacy();
    EXPECT_TRUE(te.find("Consent/PrivacyPanel")->activeSelf());
    consent->PrivacyOkay();
    EXPECT_FALSE(te.find("Consent/PrivacyPanel")->activeSelf());
}

}  // namespace
}  // namespace thimble::test
