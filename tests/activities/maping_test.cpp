// Measuring played through the pointer: the tape dragged onto the cloth runs each
// measurement by itself, four times on the maxi road and three on the saree road.
#include "activities/maping.h"

#include "activities/activity_fixture.h"

namespace thimble::test {
namespace {

// Drags the tape from its rest onto the cloth and lets each measurement run on its own, following
// progress through GameController::Counter, the marks, the guide lines and the tape's position.
// The counter is the index of the current measurement and falls back to 0 after the last. Each
// test must first wait 0.6 seconds for the tape to slide in, or the press at its rest would miss
// it.
constexpr Vec2 kTapeRest{2.8f, 0.52f};
constexpr Vec2 kOnTheCloth{-2, -0.35f};

class MapingTest : public ActivityTest {
protected:
    Maping& maping() { return *object("Controller").get<Maping>(); }
    // The wait of 3.6 seconds covers a whole measurement and the tape's return, so the next call
    // can press at the same rest again.
    void measureOnce() {
        game.drag(kTapeRest, kOnTheCloth, 0.4f);
        game.release();
        game.seconds(3.6f);
    }
    // Road 0 is the maxi and road 1 the saree; the caller gives the number of measurements that
    // road should have.
    void playRoad(int road, int measurements) {
        startIn(5, road);
        game.seconds(0.6f);  // the tape slides in
        for (int k = 0; k < measurements; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(GameController::Counter, k);
            measureOnce();
            // The roads share one row of seven marks: the maxi uses 0 to 3 and the saree 4 to 6,
            // so its second measurement, k = 1, shows Mark5. Tape positions and guide lines start
            // from 0 on both roads.
            int j = road ? k + 4 : k;
            EXPECT_TRUE(shown("Marks/Mark" + std::to_string(j)));
            // After the last measurement nothing is set up for another, so these checks are left
            // out.
            if (k + 1 < measurements) {
                expectNear(at("Tap"), maping().tape_pos[size_t(k + 1)]);
                EXPECT_TRUE(shown("Lines/Line" + std::to_string(k + 1)));
                expectNear(at("InchTape"), kTapeRest);
                EXPECT_EQ(object("Tap").child(0)->localScale().y, 0) << "the band is pulled in again";
            }
        }
        EXPECT_EQ(GameController::Counter, 0);
        EXPECT_FALSE(shown("Canvas/Next")) << "Next waits for the tape to leave";
        game.seconds(0.5f);
        EXPECT_TRUE(shown("Canvas/Next"));
        EXPECT_FALSE(hitBoxOn("InchTape"));
        for (int j = 0; j < 7; ++j) EXPECT_EQ(shown("Marks/Mark" + std::to_string(j)), road ? j >= 4 : j < 4) << j;
    }
    // Adds up six clips, task_2 to task_7, so it does not matter which of them a step played.
    int stepCelebrations() {
        int n = 0;
        for (int r = 2; r < 8; ++r) n += plays("task_" + std::to_string(r) + ".ogg");
        return n;
    }
};

TEST_F(MapingTest, MaxiRoadMeasuresFourTimesAndLeadsToItsCutting) {
    playRoad(0, 4);
    // Four measurements give three step celebrations, because the last one is marked by the praise
    // clip instead.
    EXPECT_EQ(stepCelebrations(), 3);
    EXPECT_EQ(plays("praise_11.ogg"), 1);
    expectNear(at("InchTape"), {2.8f, 5.0f});
    EXPECT_EQ(spriteAt("Pad").sprite, "measure_pad_maxi.svg");
    expectColour(spriteAt("Pad").tint, kBodyColour);
    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(game.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 6);
    EXPECT_TRUE(GameManager::showAds) << "the advert notice is asked for; with no advert ready it waits";
}

TEST_F(MapingTest, SareeRoadMeasuresThreeTimesQuietlyAndLeadsToItsCutting) {
    playRoad(1, 3);
    EXPECT_EQ(stepCelebrations(), 0);
    EXPECT_EQ(plays("praise_11.ogg"), 0);
    expectNear(at("InchTape"), {9.6f, -2.49f});
    EXPECT_EQ(spriteAt("Pad").sprite, "measure_pad_saree.svg");
    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(game.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 9);
}

TEST_F(MapingTest, TargetCountsOnlyOnAFrameInWhichTheTapeMoved) {
    startIn(5);
    game.seconds(0.6f);
    // A first short drag leaves the tape's last drag position at `spot`.
    Vec2 spot{kTapeRest.x + 0.3f, kTapeRest.y - 0.3f};
    game.drag(kTapeRest, spot, 0.2f);
    game.release();
    game.seconds(0.2f);
    object("TapeTarget").setPosition({spot.x, spot.y, 0});  // the target now lies under that spot
    // The spot is 0.3 units off the rest on each axis, still within the tape's grip. The pick-up
    // puts the tape where its last drag ended, so it has not moved.
    game.press(spot);
    game.frames(30);
    EXPECT_TRUE(GameController::stop) << "held still on the target: no measurement";
    EXPECT_TRUE(hitBoxOn("TapeTarget"));
    // A move of 0.1 over the target starts the measurement, which ends the hold and closes the
    // target.
    game.moveTo({spot.x + 0.1f, spot.y});
    game.frames(1);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(hitBoxOn("TapeTarget"));
    EXPECT_FALSE(shown("Lines/Line0"));
}

TEST_F(MapingTest, ReleaseBeforeTheTargetKeepsTheGuideAndTheTarget) {
    startIn(5);
    game.seconds(0.6f);
    EXPECT_FALSE(hitBoxOn("TapeTarget"));
    // This drag stops short of the target, so the tape is picked up but no measurement begins.
    game.drag(kTapeRest, {3.5f, -1}, 0.3f);
    EXPECT_TRUE(shown("Lines/Line0"));
    EXPECT_TRUE(hitBoxOn("TapeTarget"));
    game.release();
    game.seconds(0.2f);
    expectNear(at("InchTape"), kTapeRest);
    EXPECT_TRUE(shown("Lines/Line0"));
    EXPECT_TRUE(hitBoxOn("TapeTarget"));
    // The pick-up clicks and the release adds nothing.
    EXPECT_EQ(plays("btn_4.ogg"), 1);
}

TEST_F(MapingTest, TapeCannotBePickedWhileItMeasures) {
    startIn(5);
    game.seconds(0.6f);
    game.drag(kTapeRest, kOnTheCloth, 0.4f);
    game.release();
    // One second in, the measurement of up to 3.6 seconds is still running.
    game.seconds(1.0f);
    Vec2 tape = at("InchTape");
    game.tap(tape);
    EXPECT_FALSE(GameController::stop);
    EXPECT_EQ(plays("btn_4.ogg"), 1) << "only the first pick-up clicked";
}

// A scene file whose lists stop early ends the measuring where its data ends, without a crash.
TEST_F(MapingTest, ListsShorterThanTheMeasurementsStopTheMeasuring) {
    startIn(5);
    Maping& m = maping();
    // Cut to one entry each, the lists hold data for the first measurement alone.
    m.pos.resize(1);
    m.pos1.resize(1);
    m.tape_Sca1e.resize(1);
    m.tape_pos.resize(1);
    m.tape_rot.resize(1);
    game.seconds(0.6f);
    measureOnce();
    EXPECT_EQ(GameController::Counter, 1);
    EXPECT_TRUE(shown("Marks/Mark0"));
    measureOnce();
    // The counter stays at 1 instead of advancing or resetting, so the road counts as unfinished
    // and Next stays hidden.
    EXPECT_EQ(GameController::Counter, 1) << "no data for a second measurement";
    EXPECT_FALSE(shown("Marks/Mark1"));
    EXPECT_FALSE(shown("Canvas/Next"));
}

}  // namespace
}  // namespace thimble::test
