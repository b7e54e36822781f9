// The loading screen: how long the bar takes, where it ends, what it stores and shows.
#include <gtest/gtest.h>

#include <vector>

#include "frame/scene_flow.h"
#include "frame_fixture.h"

namespace thimble::test {
namespace {

class LoadingScreen : public FrameTest {
protected:
    // The bar's width at the end of each frame's steps, before a scene change.
    void recordBar() {
        engine().addFrameHook([this] {
            if (SceneObject* b = engine().find("FillingBar")) widths.push_back(b->get<SpriteView>()->size().x);
        });
    }
    std::vector<float> widths;
};

TEST_F(LoadingScreen, FirstRunFillsTheBarInAboutTwoPointEightSecondsThenOpensTheMenu) {
    recordBar();
    ASSERT_TRUE(game().load(kLoading));
    game().frames(170);  // 2.83 s: the bar has just passed its full width
    EXPECT_EQ(engine().activeScene(), kLoading);
    EXPECT_GT(widths.back(), LoadingScene::kFullWidth);
    game().frames(1);    // the next frame clamps it and asks for the stored scene
    EXPECT_EQ(engine().activeScene(), kMenu);
    EXPECT_FLOAT_EQ(widths.back(), LoadingScene::kFullWidth);
    // One width for each of the 170 + 1 frames: loading the scene adds none, and the closing frame
    // is still recorded.
    EXPECT_EQ(widths.size(), 171u);
    EXPECT_EQ(errors(), 0);
}

TEST_F(LoadingScreen, TheDecorationSlidesIntoPlaceInTwoPointSevenSeconds) {
    ASSERT_TRUE(game().load(kLoading));
    SceneObject* deco = game().find("base_Loading");
    Vec3 start = deco->position();
    // 2.7 s at 60 frames a second is 162 frames, so 81 is the middle, where a linear slide has x
    // at the mean of its start and 1.55.
    game().frames(81);  // half-way, linear
    EXPECT_NEAR(deco->position().x, (start.x + 1.55f) / 2, 0.03f);
    game().frames(81);
    EXPECT_TRUE(nearlyEqual(deco->position(), {1.55f, -1.72f, 0}, 1e-3f));
}

// The parameter is the width the bar is given before its first frame.
class FullBar : public LoadingScreen, public ::testing::WithParamInterface<float> {};

TEST_P(FullBar, RequestsTheNextSceneInTheFirstFrameAtExactlyFullWidth) {
    recordBar();
    LoadingScene::sceneIndex = kStage;
    ASSERT_TRUE(game().load(kLoading));
    bar().setWidth(GetParam());
    game().frames(1);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0], LoadingScene::kFullWidth);
    EXPECT_EQ(engine().activeScene(), kStage);
}

INSTANTIATE_TEST_SUITE_P(StartWidths, FullBar, ::testing::Values(5.66f, 5.7f, 40.0f));

// An empty before means the key is never written; an empty after means it must still be missing at
// the end.
struct PrivacyCase {
    std::optional<int> before, after;
    bool logsLoad;
};

class Privacy : public LoadingScreen, public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(Privacy, OneBecomesTwoAndOtherValuesStay) {
    if (GetParam().before) engine().settings().SetInt("Privacy", *GetParam().before);
    ASSERT_TRUE(game().load(kLoading));
    game().frames(1);
    if (GetParam().after) {
        EXPECT_EQ(engine().settings().GetInt("Privacy"), *GetParam().after);
    } else {
        // A missing key and a stored 0 are separate cases, so this checks that the screen does not
        // create the key.
        EXPECT_FALSE(engine().settings().HasKey("Privacy"));
    }
    EXPECT_EQ(game().logged("Load"), GetParam().logsLoad);
}

// Only a stored 1 is changed and logs "Load"; 2, 0 and a missing key pass through untouched.
INSTANTIATE_TEST_SUITE_P(Values, Privacy,
                         ::testing::Values(PrivacyCase{1, 2, true}, PrivacyCase{std::nullopt, std::nullopt, false},
                                           PrivacyCase{2, 2, false}, PrivacyCase{0, 0, false}));

TEST_F(LoadingScreen, AdvertNoticeWaitsForANetwork) {
    GameManager::showAds = true;
    game().platform().setNetwork(0);
    ASSERT_TRUE(game().load(kLoading));
    game().frames(1);
    EXPECT_TRUE(game().find("Canvas/numText")->activeSelf());
    EXPECT_FALSE(game().find("Canvas/adsText")->activeSelf());
    EXPECT_TRUE(GameManager::showAds);

    game().seconds(3);
    ASSERT_EQ(engine().activeScene(), kMenu);
    // Online, with no advert ready to follow, the plain text stays and so does the flag.
    game().platform().setNetwork(1);
    leaveThroughLoading(kStage, true, false);
    // Leaving only marks the loading screen as pending: the first frame opens it and the second
    // lets it run before the texts are checked.
    game().frames(2);
    ASSERT_EQ(engine().activeScene(), kLoading);
    EXPECT_TRUE(game().find("Canvas/numText")->activeSelf());
    EXPECT_FALSE(game().find("Canvas/adsText")->activeSelf());
    EXPECT_TRUE(GameManager::showAds);
    game().seconds(3);
    EXPECT_EQ(engine().activeScene(), kStage);
}

TEST_F(LoadingScreen, AFullBarTakesTheBannerDown) {
    AdsScript::is_Active = true;  // the menu has been seen, so the loading screen flags its banner
    std::vector<bool> banner;
    // The hook keeps a reference to the local vector, so frames may run only while this test body
    // is active.
    engine().addFrameHook([&] {
        if (SceneObject* ads = engine().find("Ads")) banner.push_back(ads->get<AdsScript>()->banner);
    });
    ASSERT_TRUE(game().load(kLoading));
    game().frames(171);
    ASSERT_EQ(banner.size(), 171u);
    EXPECT_TRUE(banner[0]);
    EXPECT_TRUE(banner[169]);
    // Index 170 is frame 171, the same frame in which the bar is clamped and the next scene
    // requested.
    EXPECT_FALSE(banner[170]) << "cleared in the frame that asks for the next scene";
    EXPECT_EQ(engine().activeScene(), kMenu);
}

TEST_F(LoadingScreen, EveryLeaveClearsTheSettingsPopupMark) {
    for (bool throughLoading : {true, false}) {
        AdsScript::is_Ads = true;
        if (throughLoading) leaveThroughLoading(kStage, false, false);
        else leaveDirectly(kStage);
        EXPECT_FALSE(AdsScript::is_Ads);
        EXPECT_EQ(engine().pendingScene(), throughLoading ? kLoading : kStage);
        // Carries out the pending change, so the second round starts with nothing pending.
        game().frames(1);
    }
}

// A target that cannot be opened never leaves the child on a full bar.
TEST_F(LoadingScreen, ATargetThatCannotOpenLogsOneErrorAndOpensTheMainMenu) {
    struct Case { int target; const char* error; };
    // Two targets lie outside the list, one on each side; kBroken is in the list, but its file
    // fails to load, so the failure comes later.
    for (Case c : {Case{9, "scene 9 asked for by the game is not in the build list (0-5); staying in scene 0"},
                   Case{-1, "scene -1 asked for by the game is not in the build list (0-5)"},
                   Case{kBroken, "broken.json: object \"Broken\", field \"nope\""}}) {
        SCOPED_TRACE(c.target);
        // Gives each case a new engine and fresh statics; otherwise errors from the case before
        // would add to the count of one.
        SetUp();
        LoadingScene::sceneIndex = c.target;
        ASSERT_TRUE(game().load(kLoading));
        // The request comes after 2.85 s, which leaves a quarter of a second for the failure and
        // the move to the menu.
        game().seconds(3.1f);
        EXPECT_EQ(engine().activeScene(), kMenu);
        ASSERT_EQ(errors(), 1);
        EXPECT_NE(firstError().find(c.error), std::string::npos) << firstError();
    }
}

// Whatever number a control asks for, the game stays where it is and says who asked for what.
// A control that would ask for a scene outside the build list is refused with its file, so the
// game never sets off towards a scene that is not there.
TEST_F(LoadingScreen, AControlAskingForASceneOutsideTheBuildListIsRefusedWithItsScene) {
    EXPECT_FALSE(game().load(kRequests));
    ASSERT_EQ(errors(), 1);
    EXPECT_NE(firstError().find("requests.json: object \"Canvas/Minus\", field \"onClick[0].arg\": "
                                "AdsCallingScript.ChangeScene takes a whole number from 0 to 5, found -1"),
              std::string::npos)
        << firstError();
}

}  // namespace
}  // namespace thimble::test
