// Ironing played through the pointer: strokes of the iron fade the creased layer, in both stages.
#include "activities/iron.h"

#include "activities/activity_fixture.h"

namespace thimble::test {
namespace {

constexpr Vec2 kIronRest{4, -2};
constexpr float kFadePerStroke = 2.0f / 60;

class IronTest : public ActivityTest {
protected:
    void SetUp() override { startIn(4); }

    float creaseLeft() { return spriteAt("BodyCloth").tint.a; }
    // Short strokes: a jump of the finger, then a still frame that re-arms the next fade.
    void shortStrokes(int n) {
        for (int i = 0; i < n; ++i) {
            game.moveTo({i % 2 ? 1.0f : 0.0f, 0});
            game.frames(1);
            game.frames(1);
        }
    }
    void ironUntilSmooth() {
        game.press(kIronRest);
        game.frames(1);
        shortStrokes(40);
        game.release();
        game.seconds(0.7f);  // the iron flies off and Next appears
    }
};

TEST_F(IronTest, BothStagesIronTheirClothAndLeadToMeasuring) {
    expectColour(spriteAt("BodyCloth").tint, kBodyColour);
    expectColour(spriteAt("SkirtCloth").tint, kBodyColour);
    GameManager* gm = GameManager::Instance();
    EXPECT_TRUE(gm->jaliIndicator->activeSelf());
    ironUntilSmooth();
    EXPECT_LE(creaseLeft(), 0);
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_FALSE(gm->jaliIndicator->activeSelf());
    expectNear(at("Iron"), {7, -3.63f});
    EXPECT_FALSE(hitBoxOn("Iron"));
    EXPECT_EQ(plays("task_0.ogg"), 1);
    EXPECT_EQ(plays("praise_11.ogg"), 1);
    EXPECT_EQ(spriteAt("Iron").sortingLayer, "Mold") << "the release never completes after the stage";

    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(GameManager::cloth_Id, 1);
    EXPECT_TRUE(shown("Fader"));
    expectColour(spriteAt("BodyCloth").tint, kSkirtColour);
    expectColour(spriteAt("SkirtCloth").tint, kSkirtColour);
    game.seconds(1.05f);
    expectNear(at("Iron"), kIronRest, 0);
    EXPECT_TRUE(hitBoxOn("Iron"));
    EXPECT_TRUE(gm->jaliIndicator->activeSelf());

    ironUntilSmooth();
    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(game.engine().activeScene(), 5);
    EXPECT_EQ(GameManager::cloth_Id, 0);
}

TEST_F(IronTest, IronStaysOnTheClothWhereverTheFingerGoes) {
    struct Case { Vec2 finger, iron; };
    const Case cases[] = {
        {{-8, 5}, {Iron::kMinX, Iron::kMaxY}},
        {{9, -6}, {Iron::kMaxX, Iron::kMinY}},
        {{0.5f, 7}, {0.5f, Iron::kMaxY}},
        {{-1, -0.5f}, {-1, -0.5f}},
    };
    game.press(kIronRest);
    game.frames(1);
    for (const Case& c : cases) {
        game.moveTo(c.finger);
        game.frames(1);
        expectNear(at("Iron"), c.iron);
    }
}

TEST_F(IronTest, OneLongStrokeFadesOnceAndShortStrokesFadeEachTime) {
    game.press(kIronRest);
    game.frames(2);  // the pick-up brings the iron onto the cloth; then it rests
    float before = creaseLeft();
    for (int i = 1; i <= 60; ++i) {  // one long stroke, more than 0.05 in every frame
        game.moveTo({3 - 0.1f * float(i), 0});
        game.frames(1);
    }
    EXPECT_FLOAT_EQ(creaseLeft(), before - kFadePerStroke);
    game.frames(1);  // a still frame ends the stroke
    shortStrokes(5);
    EXPECT_NEAR(creaseLeft(), before - 6 * kFadePerStroke, 1e-5f);
    game.frames(20);
    EXPECT_NEAR(creaseLeft(), before - 6 * kFadePerStroke, 1e-5f) << "holding the iron still never fades";
}

TEST_F(IronTest, ReleaseMidStageReturnsTheIronAndShowsTheHintAgain) {
    game.drag(kIronRest, {0, 0}, 0.3f);
    float left = creaseLeft();
    GameManager* gm = GameManager::Instance();
    EXPECT_FALSE(gm->jaliIndicator->activeSelf());
    game.release();
    game.seconds(0.2f);
    expectNear(at("Iron"), kIronRest);
    EXPECT_FLOAT_EQ(creaseLeft(), left);
    EXPECT_TRUE(gm->jaliIndicator->activeSelf());
    EXPECT_FALSE(GameController::stop);
}

// A release keeps the cloth as it is, and the stroke that smooths the last crease ends the
// stage at once, even when the finger lifts right after it.
TEST_F(IronTest, AReleaseKeepsTheClothAndTheLastStrokeEndsTheStage) {
    game.press(kIronRest);
    game.frames(1);
    for (int i = 0; i < 60 && creaseLeft() > 1.5f * kFadePerStroke; ++i) {
        game.moveTo({i % 2 ? 1.0f : 0.0f, 0});
        game.frames(2);
    }
    ASSERT_GT(creaseLeft(), 0.5f * kFadePerStroke) << "one stroke left";
    float left = creaseLeft();
    game.release();
    game.seconds(0.2f);
    EXPECT_FLOAT_EQ(creaseLeft(), left) << "a release keeps the cloth";
    EXPECT_FALSE(shown("Canvas/Next"));

    game.press(kIronRest);  // the pick-up onto the cloth is the last stroke
    game.frames(1);
    game.release();
    game.seconds(0.7f);
    EXPECT_LE(creaseLeft(), 0);
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_EQ(plays("task_0.ogg"), 1);
}

TEST_F(IronTest, EveryStrokePuffsSteam) {
    auto* steam = object("Iron/Steam").get<ParticleEffect>();
    game.press(kIronRest);
    game.frames(1);
    shortStrokes(3);
    EXPECT_EQ(steam->plays(), 3);
    EXPECT_EQ(plays("other_2.ogg"), 3) << "and hisses";
}

}  // namespace
}  // namespace thimble::test
