// Scene 7, the maxi's sewing machine, played with one finger on the headless engine.
#include <gtest/gtest.h>

#include "activities/stitching.h"
#include "ads/ads_script.h"
#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/animation_player.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"
#include "support/sewing_scene.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Covers the two kinds of work in scene 7: sewing a piece by moving its points over the needle,
// and feeding a cloth that advances while a finger holds it. Sewing tests go through the
// SewingScene helper, bound to the first screen; feeding tests switch to the third screen by hand
// and press the cloth. Both kinds share GameController::stop, which is set by a pick-up, and the
// sewing loop, but they treat a lifted finger differently: a seam leaves the machine running, a
// feed pauses it.
class StitchingScene : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetSharedState();
        prepareDirectStart(t.engine(), 7);
        ASSERT_TRUE(t.load(7));
        t.frames(1);
        sewing = test::SewingScene(t, "Screen1/BodyCloth");
    }

    // Shows the third screen, the lace fed through the machine, as Next would.
    void openFeedingScreen() {
        // The screens are switched without a click on Next, and the extra frame lets the newly
        // shown objects run once before a test presses the cloth.
        t.find("Screen1")->hide();
        t.find("Screen3")->show();
        t.frames(1);
    }
    SceneObject& cloth() { return *t.find("Screen3/Cloth"); }
    bool machineRunning() { return t.find("Machine")->get<AnimationPlayer>()->enabled; }

    test::TestEngine t;
    test::SewingScene sewing;
};

TEST_F(StitchingScene, TintsTheFirstPieceInTheBodyColourAndTheOthersInTheSkirtColour) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(t.find("Screen1/BodyCloth")->get<SpriteView>()->tint, gm->body_color);
    EXPECT_EQ(t.find("Screen2/BodyCloth")->get<SpriteView>()->tint, gm->skirt_color);
}

TEST_F(StitchingScene, PickingUpAPieceShowsLineZeroAndStartsTheNeedleAndTheLoop) {
    sewing.pickUp();
    EXPECT_TRUE(sewing.lineDrawn(0));
    EXPECT_FALSE(sewing.lineDrawn(1));
    EXPECT_TRUE(sewing.needleRunning());
    EXPECT_TRUE(test::sewingLoopPlaying(t));
    EXPECT_TRUE(GameController::stop);
}

TEST_F(StitchingScene, EachStitchClosesItsPointOpensTheNextAndWhitensTheLineBefore) {
    sewing.pickUp();
    Rgba unsewn = sewing.line(0).tint;
    // If the line were white before sewing, the later check that it turns white would prove
    // nothing.
    ASSERT_NE(unsewn, (Rgba{1, 1, 1, 1}));

    sewing.moveOver(0);
    EXPECT_FALSE(sewing.open(0));
    EXPECT_TRUE(sewing.open(1));
    EXPECT_TRUE(sewing.lineDrawn(1));
    EXPECT_EQ(sewing.line(0).tint, unsewn);  // point 0 only shows line 1 and opens point 1
    EXPECT_EQ(t.playedCount("btn_5.ogg"), 1);

    sewing.moveOver(1);
    EXPECT_FALSE(sewing.open(1));
    EXPECT_EQ(sewing.line(0).tint, (Rgba{1, 1, 1, 1}));
    EXPECT_TRUE(sewing.lineDrawn(2));
    EXPECT_TRUE(sewing.open(2));
    EXPECT_EQ(t.playedCount("btn_5.ogg"), 2);
}

TEST_F(StitchingScene, APieceHeldStillOverTheNeedleStitchesNothing) {
    sewing.pickUp();
    // Halfway between points 0 and 1, both lie over the needle: the move stitches point 0
    // and opens point 1...
    float between = sewing.spacing() / 2;
    sewing.moveOver(0, between);
    ASSERT_FALSE(sewing.open(0));
    ASSERT_TRUE(sewing.open(1));
    ASSERT_TRUE(sewing.overNeedle(1));
    // ...and holding still there sews no more.
    t.seconds(1);
    EXPECT_TRUE(sewing.open(1));
    EXPECT_EQ(t.playedCount("btn_5.ogg"), 1);
    // The least motion does.
    sewing.moveOver(0, between - 0.01f);
    EXPECT_FALSE(sewing.open(1));
}

TEST_F(StitchingScene, ReleasingHalfWayPutsThePieceBackAndKeepsItsStitchesAndTheMachine) {
    Vec3 home = sewing.piece().position();
    sewing.pickUp();
    sewing.moveOver(0);
    sewing.moveOver(1);
    t.release();
    t.frames(1);
    // The piece returns to its exact starting place, while the closed points stay closed. The
    // needle and the loop go on running, unlike in the feeding, where lifting the finger stops
    // them.
    EXPECT_EQ(sewing.piece().position(), home);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(sewing.open(0));
    EXPECT_FALSE(sewing.open(1));
    EXPECT_TRUE(sewing.open(2));
    EXPECT_TRUE(sewing.needleRunning());
    EXPECT_TRUE(test::sewingLoopPlaying(t));

    // Picked up again, the seam carries on at point 2.
    sewing.pickUp();
    sewing.moveOver(2);
    EXPECT_FALSE(sewing.open(2));
}

TEST_F(StitchingScene, TheLastStitchSendsThePieceHomeAndShowsNext) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    Vec3 home = sewing.piece().position();
    sewing.pickUp();
    // The finger is still down after this call. The checks up to the release therefore show what
    // the last stitch does by itself: it sends the piece home, clears stop and brings up Next.
    sewing.sewAll();

    EXPECT_EQ(sewing.piece().position(), home);
    EXPECT_FALSE(sewing.piece().get<HitBox>()->enabled);
    for (int c = 0; c < sewing.segments(); ++c) {
        EXPECT_FALSE(sewing.segment(c).get<SpriteView>()->drawing) << "guide " << c;
        EXPECT_FALSE(sewing.segment(c).child(1)->activeSelf()) << "point " << c;
    }
    for (int c = 0; c + 1 < sewing.segments(); ++c) EXPECT_EQ(sewing.line(c).tint, (Rgba{1, 1, 1, 1})) << "line " << c;
    EXPECT_FALSE(sewing.needleRunning());
    EXPECT_FALSE(test::sewingLoopPlaying(t));
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(t.find("Canvas/Next")->activeSelf());
    EXPECT_TRUE(test::playedStepCelebration(t));

    // Still held, the finished piece goes nowhere and cannot be picked up again.
    t.moveTo({-1, -2});
    t.frames(2);
    EXPECT_EQ(sewing.piece().position(), home);
    t.release();
    t.frames(1);
    // The finished piece has its hit box off, so this press finds nothing to pick up and stop
    // stays false.
    sewing.pickUp();
    EXPECT_FALSE(GameController::stop);
}

TEST_F(StitchingScene, LiftingTheFingerPausesTheFeedingAndTouchingTheClothResumesIt) {
    openFeedingScreen();
    float start = cloth().position().x;
    t.press(cloth().position().xy());
    t.seconds(1);
    float afterOneSecond = cloth().position().x;
    // The cloth moves left by 0.5 a second, about 0.0083 a frame at 60 frames a second, so the
    // tolerance of 0.02 allows for two frames of difference at the start.
    EXPECT_NEAR(afterOneSecond, start - 0.5f, 0.02f);
    EXPECT_TRUE(machineRunning());
    EXPECT_TRUE(test::sewingLoopPlaying(t));

    t.release();
    t.frames(1);
    float paused = cloth().position().x;
    t.seconds(1);
    EXPECT_EQ(cloth().position().x, paused);
    EXPECT_FALSE(machineRunning());
    EXPECT_FALSE(test::sewingLoopPlaying(t));
    EXPECT_FALSE(GameController::stop);

    // The cloth stays where it was paused, so the press has to aim at its present position and the
    // distance is measured from there.
    t.press(cloth().position().xy());  // where the cloth now is
    t.seconds(1);
    EXPECT_NEAR(cloth().position().x, paused - 0.5f, 0.02f);
    EXPECT_TRUE(machineRunning());
}

TEST_F(StitchingScene, TheFeedingEndsOnTheFirstFrameAtOrLeftOfMinusSix) {
    openFeedingScreen();
    SceneObject& reel = *t.find("Spool");
    SceneObject& mask = *t.find("Screen3/Mask");
    float reelStart = reel.rotation().z, maskStart = mask.localScale().x;
    t.press(cloth().position().xy());
    int frames = 0;
    // The cap of 3600 frames, a minute of play, stops the loop if the cloth does not move; the
    // check on its position after the loop then fails.
    while (cloth().position().x > SewingActivity::kFedThroughX && frames < 60 * 60) {
        t.frames(1);
        ++frames;
        // Checked after each frame, including the one that carries the cloth past the limit,
        // because Next is due one frame later.
        ASSERT_FALSE(t.find("Canvas/Next")->activeSelf()) << "frame " << frames;
    }
    float through = cloth().position().x;
    EXPECT_LE(through, -6.0f);
    // The overshoot is less than one frame's step: the cloth stops between -6 and about -6.0083.
    EXPECT_GT(through, -6.0f - 0.5f / 60);
    float seconds = float(frames) / 60;
    // The reel and the mask change with time and not with the cloth's position: after 10 seconds
    // of feeding the reel's angle would be 1 lower and the mask's x scale 0.68 larger.
    EXPECT_NEAR(reel.rotation().z, reelStart - 0.1f * seconds, 1e-3f);
    EXPECT_NEAR(mask.localScale().x, maskStart + 0.068f * seconds, 1e-3f);

    t.frames(1);  // the first frame that finds the cloth through
    EXPECT_TRUE(t.find("Canvas/Next")->activeSelf());
    EXPECT_FALSE(cloth().get<HitBox>()->enabled);
    EXPECT_FALSE(test::sewingLoopPlaying(t));
    EXPECT_TRUE(test::playedStepCelebration(t));
    t.seconds(1);
    // The finger is still down, yet the cloth keeps its place: once the feeding has ended, holding
    // no longer moves it.
    EXPECT_EQ(cloth().position().x, through);
    // The finger is still down: the machine runs and nothing else can be picked up until it lifts.
    EXPECT_TRUE(GameController::stop);
    EXPECT_TRUE(machineRunning());
    t.release();
    t.frames(1);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(machineRunning());
}

TEST_F(StitchingScene, NextWalksTheThreeScreensAndThenLeavesForDecoration) {
    struct Step {
        const char* shown;
        const char* hidden;
    };
    for (Step s : {Step{"Screen2", "Screen1"}, Step{"Screen3", "Screen2"}}) {
        // Each click hides Next again, so it is shown by hand before the following one; no sewing
        // is needed to walk the screens.
        t.find("Canvas/Next")->show();
        ASSERT_TRUE(t.click("Canvas/Next"));
        EXPECT_TRUE(t.find(s.shown)->activeSelf()) << s.shown;
        EXPECT_TRUE(t.find(s.shown)->get<HitBox>()->enabled) << s.shown;
        EXPECT_FALSE(t.find(s.hidden)->activeSelf()) << s.hidden;
        EXPECT_FALSE(t.find("Canvas/Next")->activeSelf());
        EXPECT_EQ(t.engine().activeScene(), 7);
    }
    // Set to true so that the check below can show that leaving the scene clears it.
    AdsScript::is_Ads = true;
    t.platform().setNetwork(0);  // so that no loading screen clears showAds before it is read
    t.find("Canvas/Next")->show();
    ASSERT_TRUE(t.click("Canvas/Next"));
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 8);
    EXPECT_TRUE(GameManager::showAds);
    EXPECT_FALSE(AdsScript::is_Ads);
    // Two clicks change the screen and the third leaves, one sound for each.
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 3);
}

}  // namespace
}  // namespace thimble
