// Choosing material played through the pointer: pick the cloth, tap the roll, drag the
// scissors onto the line, and press Next, in both stages.
#include "activities/choosing_material.h"

#include "activities/activity_fixture.h"

namespace thimble::test {
namespace {

constexpr Vec2 kChosenCloth{0.02f, 0.95f};
constexpr Vec2 kRollArrived{1.93f, -2.03f};
constexpr Vec2 kScissorsRest{2.85f, -1.85f};
constexpr Vec2 kLine{-1.2f, -2.03f};

class ChoosingMaterialTest : public ActivityTest {
protected:
    void SetUp() override { startIn(3); }

    void pickClothAndUnroll() {
        game.tap(kChosenCloth);
        game.seconds(0.6f);
        game.tap(kRollArrived);
        game.seconds(2.5f);  // the strip unrolls and the scissors slide in
    }
    void cutOnTheLine() {
        game.drag(kScissorsRest, kLine, 0.5f);
        game.release();
        game.seconds(3.1f);
    }
    float stripWidth() { return spriteAt("Strip").size().x; }
};

TEST_F(ChoosingMaterialTest, BothStagesCutTheirClothAndLeadToIroning) {
    expectColour(spriteAt("Cloths/Cloth6").tint, kBodyColour);
    pickClothAndUnroll();
    EXPECT_FLOAT_EQ(stripWidth(), ChoosingMaterial::kStripWidth);
    expectColour(spriteAt("Strip").tint, kBodyColour);
    expectColour(spriteAt("Roll").tint, kBodyColour);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(hitBoxOn("Cloths/Cloth" + std::to_string(i))) << i;
    cutOnTheLine();
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_FALSE(shown("Line"));
    EXPECT_EQ(plays("task_0.ogg"), 1);
    expectNear(at("Roll"), {-2.15f, -2.03f});
    expectNear(at("Ciszer"), {10.0f, -2.3f});

    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(GameManager::cloth_Id, 1);
    EXPECT_TRUE(shown("Fader"));
    EXPECT_FALSE(shown("Canvas/Next"));
    expectColour(spriteAt("Cloths/Cloth6").tint, kSkirtColour);
    EXPECT_TRUE(spriteAt("Cloths/Cloth6").enabled);
    EXPECT_EQ(stripWidth(), 0);
    expectNear(at("Roll"), {4.95f, -2.03f});
    EXPECT_FALSE(hitBoxOn("Cloths/Cloth0")) << "only the chosen cloth comes back";

    pickClothAndUnroll();
    expectColour(spriteAt("Strip").tint, kSkirtColour);
    cutOnTheLine();
    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(game.engine().activeScene(), 4);
    EXPECT_EQ(GameManager::cloth_Id, 0);
}

// The roll's test runs before the table's, so one touch never unrolls and picks at once.
TEST_F(ChoosingMaterialTest, TouchOnTheRollTakesEveryClothOffTheTableFirst) {
    game.tap(kChosenCloth);
    game.seconds(0.6f);
    object("Cloths/Cloth6").setPosition({kRollArrived.x, kRollArrived.y, 0});  // a cloth under the roll
    int clicks = plays("btn_5.ogg");
    game.tap(kRollArrived);
    EXPECT_EQ(plays("btn_5.ogg"), clicks + 1) << "one pick-up only: the roll's";
    for (int i = 0; i < 7; ++i) {
        std::string cloth = "Cloths/Cloth" + std::to_string(i);
        EXPECT_FALSE(hitBoxOn(cloth)) << i;
        EXPECT_FALSE(animating(cloth)) << i;
    }
    game.seconds(0.3f);
    EXPECT_LT(at("Roll").x, 1.6f) << "the roll rolls on and is not called back to the table's spot";
}

TEST_F(ChoosingMaterialTest, ScissorsCanBeHitOnlyOnceTheyHaveSlidIn) {
    struct Case { float afterRollTap; bool picked; };
    for (Case c : {Case{2.2f, false}, Case{2.45f, true}}) {
        SCOPED_TRACE(c.afterRollTap);
        startIn(3);
        game.tap(kChosenCloth);
        game.seconds(0.6f);
        game.tap(kRollArrived);
        game.seconds(c.afterRollTap - 1.0f / 60);
        game.press(kScissorsRest);
        game.frames(1);
        EXPECT_EQ(GameController::stop, c.picked);
        EXPECT_EQ(shown("Line"), c.picked);
        game.release();
        game.seconds(0.2f);
    }
}

TEST_F(ChoosingMaterialTest, HoldingTheScissorsStillOnTheLineDoesNotCut) {
    pickClothAndUnroll();
    // A first short drag leaves the scissors' last drag position at `spot`.
    Vec2 spot{kScissorsRest.x + 0.4f, kScissorsRest.y + 0.2f};
    game.drag(kScissorsRest, spot, 0.2f);
    game.release();
    game.seconds(0.2f);
    object("Line").setPosition({spot.x, spot.y, 0});  // the line now lies under that spot
    game.press(spot);
    game.frames(30);
    EXPECT_TRUE(shown("Line")) << "no cut while the scissors rest on the line";
    EXPECT_TRUE(GameController::stop);
    game.moveTo({spot.x + 0.1f, spot.y});
    game.frames(1);
    EXPECT_FALSE(shown("Line")) << "the first moving frame on the line cuts";
    EXPECT_FALSE(GameController::stop);
}

TEST_F(ChoosingMaterialTest, ReleasingBeforeTheLineSendsTheScissorsBackAndKeepsTheLine) {
    pickClothAndUnroll();
    game.drag(kScissorsRest, {1.5f, 0.5f}, 0.3f);
    game.release();
    game.seconds(0.2f);
    expectNear(at("Ciszer"), kScissorsRest);
    EXPECT_TRUE(shown("Line"));
    EXPECT_FALSE(GameController::stop);
    EXPECT_EQ(spriteAt("Ciszer/BladeTop").sortingLayer, "Default");
}

// In the second stage the roll waits at the table's edge until the new cloth is picked: a touch
// on it must not unroll the first stage's colour.
TEST_F(ChoosingMaterialTest, SecondStageRollWaitsForTheNewCloth) {
    pickClothAndUnroll();
    cutOnTheLine();
    ASSERT_TRUE(game.click("Canvas/Next"));
    game.tap({5.4f, -2.03f});
    game.seconds(0.5f);
    EXPECT_EQ(stripWidth(), 0);
    EXPECT_TRUE(hitBoxOn("Cloths/Cloth6"));
}

}  // namespace
}  // namespace thimble::test
