// Saree cutting, played through the pointer: where it differs from the maxi road's
// marking and cutting (finish feedback, the scissors' turns and edge, the way out).
#include "activities/saree_cutting.h"

#include "activities/cutting_fixture.h"

namespace thimble::test {
namespace {

class SareeCuttingTest : public CuttingTest {
protected:
    void SetUp() override { startIn(9, 1); }
    const std::vector<ObjRef>& points() { return object("Controller").get<SareeCutting>()->body_Items; }
    SceneObject& outline() { return *points().front()->parent()->parent(); }
    float turnOfPoint(size_t k) { return points()[k]->child(0)->rotation().z; }
};

TEST_F(SareeCuttingTest, TheOutlineAndItsFirstChildTakeTheBodyColour) {
    expectColour(outline().get<SpriteView>()->tint, kBodyColour);
    expectColour(outline().child(0)->get<SpriteView>()->tint, kBodyColour);
}

TEST_F(SareeCuttingTest, FinishingTheMarkingPlaysTheFinishFeedbackNotAStepOne) {
    GameManager* gm = GameManager::Instance();
    ParticleEffect& finish = *gm->paricleSystem.at(11);
    int sparkles = finish.plays();
    markAll(points());
    EXPECT_EQ(plays("task_0.ogg"), 1);
    EXPECT_EQ(plays("praise_11.ogg"), 1);
    EXPECT_EQ(stepCelebrations(), 0);
    EXPECT_EQ(finish.plays(), sparkles + 1);
    expectNear(finish.object().position().xy(), {0, 0});
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(open(points().front()));
    lift(2.1f);
    expectNear(at("Chalk"), kChalkParked);
    expectNear(at("Ciszer"), kScissorsReady);
    EXPECT_TRUE(hitBoxOn("Ciszer/Edge"));
}

TEST_F(SareeCuttingTest, ScissorsCutWithTheirEdgeAndTakeEachPointsOwnTurn) {
    const std::vector<ObjRef>& p = points();
    markAndSwap(p);
    take("Ciszer");
    // Beside the first point the scissors' own box touches it but their edge does not.
    stepTo(p[0]->position().xy() + Vec2{0.5f, 0});
    ASSERT_TRUE(object("Ciszer").get<HitBox>()->intersects(*p[0]->get<HitBox>()));
    EXPECT_TRUE(open(p[0]));
    for (size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        stepTo(p[k]->position().xy());
        EXPECT_FALSE(open(p[k]));
        expectTurn(turnOf("Ciszer"), turnOfPoint(k));
        EXPECT_TRUE(animating("Ciszer"));
    }
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_FALSE(outline().get<SpriteView>()->drawing);
    EXPECT_EQ(plays("praise_11.ogg"), 2);
    lift(1.5f);
    expectNear(at("Ciszer"), kScissorsParked);
    expectTurn(turnOf("Ciszer"), turnOfPoint(p.size() - 1));
}

TEST_F(SareeCuttingTest, NextLeavesForSareeStitchingAtOnceWithoutTheLoadingScreen) {
    markAndSwap(points());
    walk("Ciszer", points(), 0, points().size());
    lift(1.2f);
    GameManager::showAds = true;
    LoadingScene::sceneIndex = 4;
    ASSERT_TRUE(game.click("Canvas/Next"));
    EXPECT_EQ(game.engine().activeScene(), 10);
    EXPECT_TRUE(GameManager::showAds);
    EXPECT_EQ(LoadingScene::sceneIndex, 4);
}

// A chain whose list holds an entry that is none: the chalk passes it over instead of crashing.
TEST_F(SareeCuttingTest, AnEntryThatIsNoneInTheChainIsPassedOver) {
    std::vector<ObjRef>& chain = object("Controller").get<SareeCutting>()->body_Items;
    ASSERT_GE(chain.size(), 3u);
    chain[1] = ObjRef();
    walk("Chalk", {chain[0]}, 0, 1);
    EXPECT_FALSE(open(chain[0]));
    EXPECT_TRUE(GameController::stop) << "the chalk is still held; the chain waits at its gap";
}

}  // namespace
}  // namespace thimble::test
