// Scene 10, the saree's sewing machine: what it does differently from the maxi's.
#include <gtest/gtest.h>

#include "activities/saree_stitching.h"
#include "app/direct_start.h"
#include "frame/modal_popup.h"
#include "support/sewing_scene.h"

namespace thimble {
namespace {

// Opens scene 10 directly and plays its two screens: a piece sewn point by point over the needle,
// then a cloth fed through the machine while it is held. SewingScene handles the first screen, and
// plain presses on Screen2/Cloth drive the second. SetUp has to reset the shared state before it
// loads, because flags such as GameController::stop are static and outlive a test. The sewing
// helper and the GameManager pointer are taken once the scene has run a frame.
class SareeStitchingScene : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetSharedState();
        t.platform().setNetwork(0);  // offline: the rate-us popup is never offered
        prepareDirectStart(t.engine(), 10);
        ASSERT_TRUE(t.load(10));
        t.frames(1);
        sewing = test::SewingScene(t, "Screen1/Body");
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }

    void nextScreen() {
        // Next is shown by hand, so a test can reach a later screen without sewing. The assertion
        // inside returns from this helper alone; the calling test goes on after a failure.
        t.find("Canvas/Next")->show();
        ASSERT_TRUE(t.click("Canvas/Next"));
    }
    SceneObject& cloth() { return *t.find("Screen2/Cloth"); }
    bool arrowShown() { return gm->arrowIndicator->activeSelf(); }

    // Declared before sewing, so it is destroyed after the helper that was built on it.
    test::TestEngine t;
    test::SewingScene sewing;
    GameManager* gm = nullptr;
};

TEST_F(SareeStitchingScene, TintsTheBodyAndTheReelInTheBodyColourAndTheClothInTheSkirtColour) {
    EXPECT_EQ(sewing.piece().get<SpriteView>()->tint, gm->body_color);
    EXPECT_EQ(t.find("Spool")->get<SpriteView>()->tint, gm->body_color);
    EXPECT_EQ(cloth().get<SpriteView>()->tint, gm->skirt_color);
}

TEST_F(SareeStitchingScene, APickUpShowsTheLineOfEveryOpenStitchPoint) {
    // A seam whose points 2 and 4 are open, with no line drawn.
    for (int c = 0; c < sewing.segments(); ++c) {
        // Two open points that are not neighbours show that the pick-up goes through the whole
        // seam and does not stop at the first open one.
        sewing.point(c).enabled = c == 2 || c == 4;
        sewing.line(c).drawing = false;
    }
    sewing.pickUp();
    for (int c = 0; c < sewing.segments(); ++c) EXPECT_EQ(sewing.lineDrawn(c), c == 2 || c == 4) << "line " << c;
}

TEST_F(SareeStitchingScene, PickingThePieceUpAgainShowsTheLineOfItsOpenPoint) {
    sewing.pickUp();
    sewing.moveOver(0);
    t.release();
    t.frames(1);
    ASSERT_TRUE(sewing.open(1));
    // Stitching point 0 had already opened point 1, so its line is switched off by hand; only a
    // pick-up that draws it again can pass.
    sewing.line(1).drawing = false;
    sewing.pickUp();
    EXPECT_TRUE(sewing.lineDrawn(1));
}

TEST_F(SareeStitchingScene, FinishingThePiecePlaysTheFinishAndFeedingPlaysAStep) {
    sewing.pickUp();
    sewing.sewAll();
    EXPECT_TRUE(test::playedFinishCelebration(t));
    // This has to be asked before the feeding, which plays a step celebration of its own further
    // down.
    EXPECT_FALSE(test::playedStepCelebration(t));
    EXPECT_TRUE(t.find("Canvas/Next")->activeSelf());
    // The finger still holds the piece and must lift before it can click Next.
    t.release();
    t.frames(1);

    nextScreen();
    t.press(cloth().position().xy());
    t.seconds(6);
    EXPECT_LE(cloth().position().x, -6.0f);
    EXPECT_TRUE(test::playedStepCelebration(t));
    EXPECT_TRUE(t.find("Canvas/Next")->activeSelf());
}

TEST_F(SareeStitchingScene, NextShowsTheClothWithItsArrowAndThenLeavesForDecoration) {
    // Changed after loading, so the matching tint below shows that Next colours the cloth afresh
    // and does not rely on the tint given at the start.
    gm->skirt_color = {0.2f, 0.6f, 0.9f, 1};
    nextScreen();
    EXPECT_FALSE(t.find("Screen1")->activeSelf());
    EXPECT_TRUE(t.find("Screen2")->activeSelf());
    EXPECT_EQ(cloth().get<SpriteView>()->tint, gm->skirt_color);
    EXPECT_TRUE(arrowShown());
    EXPECT_EQ(gm->arrowIndicator->localPosition(), (Vec3{1.9f, -0.95f, 0}));
    EXPECT_EQ(t.engine().activeScene(), 10);

    // The second click leaves through scene 0, with the destination, 11, kept in
    // LoadingScene::sceneIndex.
    nextScreen();
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 11);
    EXPECT_TRUE(GameManager::showAds);
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 2);
}

// The cloth may be taken once the rate-us popup has been closed, or while none is on screen:
// a run that never showed the popup (offline, rated already, before its first offer) can finish.
struct RateUsCase {
    const char* name;
    bool closedOnce;   // GameController::isRate_US
    bool popupShown;   // a rate-us popup is on screen
    bool taken;
};

// GoogleTest calls this to name the case in its messages; without it, it would print the raw bytes
// of the struct.
void PrintTo(const RateUsCase& c, std::ostream* os) { *os << c.name; }

class ClothAndRateUs : public SareeStitchingScene, public ::testing::WithParamInterface<RateUsCase> {};

TEST_P(ClothAndRateUs, TakesTheClothUnlessAPopupThatWasNeverClosedIsUp) {
    nextScreen();
    GameController::isRate_US = GetParam().closedOnce;
    if (GetParam().popupShown) {
        // A plain object registered as an open popup is enough here, as the scene runs offline and
        // offers none itself.
        ModalPopup::opened(t.engine().createObject("RateUsPopUp"));
    }
    float start = cloth().position().x;
    size_t soundsBefore = t.audio().played().size();
    t.press(cloth().position().xy());
    t.seconds(1);

    bool taken = GetParam().taken;
    // The cloth is fed to the left, so a smaller x means it was taken. Movement, machine, stop,
    // arrow and sound have to agree, which rules out a half-started feed.
    EXPECT_EQ(cloth().position().x < start, taken);
    EXPECT_EQ(t.find("Machine")->get<AnimationPlayer>()->enabled, taken);
    EXPECT_EQ(GameController::stop, taken);
    EXPECT_EQ(arrowShown(), !taken);
    EXPECT_EQ(t.audio().played().size() > soundsBefore, taken);
}

// Expected is closedOnce or not popupShown, so just one of the four combinations refuses the
// cloth.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClothAndRateUs,
    ::testing::Values(RateUsCase{"NeverShown", false, false, true}, RateUsCase{"UpAndNeverClosed", false, true, false},
                      RateUsCase{"ClosedBefore", true, false, true}, RateUsCase{"ClosedBeforeAndUpAgain", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble
