// The main menu played from the first scene: the privacy notice across two runs, the
// back key and the quit prompt, the store link, and coming home with or without an advert.
#include <gtest/gtest.h>

#include <functional>

#include "frame/scene_flow.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override { freshRun(); }
    void acceptNotice() {
        ASSERT_TRUE(run->te.click(std::string(kNotice) + "/Panel/OK"));
    }
    std::string exitLayer() { return run->te.find("ExitCanvas")->get<UiCanvas>()->sortingLayer; }
    std::optional<GameRun> run{std::in_place};
};

TEST_F(MainMenuTest, FirstRunShowsTheNoticeAndItsOkStartsAdvertisingOnce) {
    run->startGame();
    SettingsStore& settings = run->te.engine().settings();
    EXPECT_TRUE(run->shown(kNotice));
    EXPECT_FALSE(settings.HasKey("Privacy"));
    EXPECT_TRUE(run->te.logged("Not initialize"));

    acceptNotice();
    EXPECT_FALSE(run->shown(kNotice));
    EXPECT_EQ(settings.GetInt("Privacy"), 1);
    EXPECT_FALSE(settings.HasKey("ConsentSet"));  // the notice asks no consent
    EXPECT_FALSE(GameManager::Ads_Intialize);
    EXPECT_EQ(run->logCount("initialize"), 1);
    EXPECT_TRUE(MobAdsNetwork::instance && MobAdsNetwork::instance->initialized);

    // A second OK in the same run only clicks.
    run->te.find("Menu")->get<MainScript>()->StartPrivacyOk();
    EXPECT_EQ(run->logCount("initialize"), 1);
    EXPECT_EQ(run->te.playedCount("btn_4.ogg"), 2);
}

// With the manager set to start before the answer (the older order), the banner loads
// behind the notice but stays off the screen until the notice is answered.
TEST_F(MainMenuTest, InTheOlderOrderTheBannerWaitsBehindTheNoticeUntilItsOk) {
    ASSERT_TRUE(run->te.load(0));
    ASSERT_TRUE(MobAdsNetwork::instance);
    MobAdsNetwork::instance->adsBeforePrivacyAnswer = true;
    run->untilScene(1);
    run->te.frames(2);
    EXPECT_TRUE(run->shown(kNotice));
    EXPECT_TRUE(MobAdsNetwork::instance->initialized);
    EXPECT_FALSE(run->sdk.screen().banner);
    acceptNotice();
    run->te.frames(2);
    EXPECT_TRUE(run->sdk.screen().banner);
    EXPECT_FALSE(run->te.engine().settings().HasKey("ConsentSet"));
}

TEST_F(MainMenuTest, ALaterRunOnTheSameSettingsShowsNoNotice) {
    std::filesystem::path settingsFile = run->te.settingsFile();
    run->startGame();
    acceptNotice();
    run.reset();

    freshRun();
    run.emplace(settingsFile);
    run->startGame();
    EXPECT_EQ(run->te.engine().settings().GetInt("Privacy"), 1);  // 2 at the loading screen, 1 again at start-up
    EXPECT_TRUE(run->te.logged("Load"));
    EXPECT_FALSE(run->shown(kNotice));
    EXPECT_EQ(run->logCount("initialize"), 1);
}

struct OpenPanel {
    const char* what;
    bool acceptFirst;
    std::function<void(GameRun&)> open;
    std::function<bool(GameRun&)> isOpen;
};

TEST_F(MainMenuTest, TheBackKeyDoesNothingWhileAPanelIsOpen) {
    const OpenPanel panels[] = {
        {"privacy notice", false, [](GameRun&) {}, [](GameRun& r) { return r.shown(kNotice); }},
        {"policy panel", false, [](GameRun& r) { r.te.click(std::string(kNotice) + "/Panel/Read"); },
         [](GameRun& r) { return r.shown(kPolicy); }},
        {"grown-up corner", true,
         [](GameRun& r) {
             r.te.find("Gate")->get<ParentalGate>()->isOn = false;
             r.te.click("Canvas/Policy");
         },
         [](GameRun& r) { return r.shown("CornerCanvas/Corner"); }},
        {"policy over the corner", true,
         [](GameRun& r) {
             r.te.find("Gate")->get<ParentalGate>()->isOn = false;
             r.te.click("Canvas/Policy");
             r.te.click("CornerCanvas/Corner/Panel/Policy");
         },
         [](GameRun& r) { return r.shown(kPolicy) && r.shown("CornerCanvas/Corner"); }},
        {"settings popup", true, [](GameRun& r) { r.te.click(kGear); },
         [](GameRun&) { return GameManager::is_Setting; }},
    };
    for (const OpenPanel& p : panels) {
        SCOPED_TRACE(p.what);
        freshRun();
        run.emplace();
        run->startGame();
        if (p.acceptFirst) acceptNotice();
        p.open(*run);
        ASSERT_TRUE(p.isOpen(*run));
        run->te.back();
        run->te.frames(2);
        EXPECT_FALSE(run->shown(kExit));
        EXPECT_EQ(exitLayer(), "Default");
    }
}

TEST_F(MainMenuTest, BackAsksBeforeQuittingAndCancelPutsThePromptAway) {
    run->startGame();
    acceptNotice();
    for (int round = 0; round < 2; ++round) {
        run->te.back();
        run->te.frames(1);
        ASSERT_TRUE(run->shown(kExit));
        EXPECT_EQ(exitLayer(), "Mold");
        ASSERT_TRUE(run->te.click(std::string(kExit) + "/Panel/No"));
        EXPECT_FALSE(run->shown(kExit));
        EXPECT_EQ(exitLayer(), "Default");
    }
    EXPECT_FALSE(run->te.engine().quitting());

    run->te.back();
    run->te.frames(1);
    ASSERT_TRUE(run->te.click(std::string(kExit) + "/Panel/Yes"));
    EXPECT_TRUE(run->te.engine().quitting());
    EXPECT_EQ(exitLayer(), "Default");
}

TEST_F(MainMenuTest, TheRateControlOpensTheStorePageWithTheSceneIdentifier) {
    run->startGame();
    acceptNotice();
    run->te.find("Gate")->get<ParentalGate>()->isOn = false;  // without the grown-up check
    ASSERT_TRUE(run->te.click("Canvas/Rate"));
    ASSERT_EQ(run->te.platform().opened().size(), 1u);
    EXPECT_EQ(run->te.platform().opened()[0], "market://details?id=com.thimble.tailor");
    EXPECT_EQ(run->te.playedCount("btn_4.ogg"), 2);  // the OK, then the rate control
}

TEST_F(MainMenuTest, PlayLeavesForTheCatalogueThroughTheLoadingScreen) {
    run->startGame();
    acceptNotice();
    AdsScript::is_Ads = true;
    GameManager::showAds = true;
    ASSERT_TRUE(run->te.click("Canvas/Play"));
    EXPECT_EQ(run->te.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 2);
    EXPECT_FALSE(AdsScript::is_Ads);
    EXPECT_FALSE(GameManager::showAds);
    EXPECT_EQ(run->te.playedCount("btn_4.ogg"), 2);  // the OK, then the play control
    run->untilScene(2);
}

// The play control sounds through the game manager, so the settings' sound switch silences it.
TEST_F(MainMenuTest, ThePlayControlIsSilentOnceTheSoundIsSwitchedOff) {
    run->startGame();
    acceptNotice();
    GameManager::Instance()->Sound();
    ASSERT_TRUE(run->te.click("Canvas/Play"));
    EXPECT_EQ(run->te.playedCount("btn_4.ogg"), 1) << "only the OK, before the switch";
}

struct WayHome {
    const char* what;
    bool online;
    bool viaPopup;      // the settings popup's home control; otherwise a decoration control
    int interstitials;  // requested on arrival
};

class ComingHomeTest : public MainMenuTest, public ::testing::WithParamInterface<WayHome> {};

TEST_P(ComingHomeTest, OnlyThePopupsHomeEarnsAnInterstitial) {
    const WayHome& way = GetParam();
    run->startGame();
    acceptNotice();
    ASSERT_TRUE(run->te.click("Canvas/Play"));
    run->untilScene(2);
    if (run->sdk.screen().fullScreen != FullScreenAd::None) {  // the catalogue's own advert
        run->sdk.closeFullScreen();
        run->te.frames(2);
    }
    run->te.platform().setNetwork(way.online ? 2 : 0);
    if (way.viaPopup) {
        ASSERT_TRUE(run->te.click(kGear));
        ASSERT_TRUE(run->te.click(kHome));
    } else {
        leaveThroughLoading(1, false);  // what a decoration control with target 1 does
    }
    // Counted from the frame in which the menu arrives: it starts in that frame.
    int okBefore = 0, shownBefore = 0;
    for (int i = 0; i < 600 && run->te.engine().activeScene() != 1; ++i) {
        okBefore = run->logCount("ok");
        shownBefore = run->interstitialsShown();
        run->te.frames(1);
    }
    ASSERT_EQ(run->te.engine().activeScene(), 1);
    run->te.frames(2);
    // Online the menu's banner logs its own "ok" besides the interstitial's.
    EXPECT_EQ(run->logCount("ok") - okBefore, way.interstitials + int(way.online));
    EXPECT_EQ(run->interstitialsShown() - shownBefore, way.interstitials);
    EXPECT_EQ(AdsScript::is_Ads, way.viaPopup);  // offline the flag waits for a later visit
    EXPECT_EQ(run->gameManagers(), 1);
    EXPECT_FALSE(run->shown(kNotice));
}

INSTANTIATE_TEST_SUITE_P(Menus, ComingHomeTest,
                         ::testing::Values(WayHome{"settings popup", true, true, 1},
                                           WayHome{"settings popup offline", false, true, 0},
                                           WayHome{"decoration control", true, false, 0}));

}  // namespace
}  // namespace thimble::test
