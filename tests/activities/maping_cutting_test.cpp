// Marking and cutting on the maxi road, played through the pointer: the chalk along each
// piece's points, the tool swap, the scissors along the same points, and Next.
#include "activities/maping_cutting.h"

#include <cmath>

#include "activities/cutting_fixture.h"

namespace thimble::test {
namespace {

// Plays marking and cutting through the pointer and reads progress from the points' hit boxes: a
// box closes when the chalk marks its point, opens again once the whole line is marked, and closes
// for good when the scissors cut it. The order matters, since the scissors cannot be taken until
// the chalk has finished and the tools have swapped. Entry i of the controller's cloth list
// belongs to screen i + 1, and Next moves from one to the following.
class MapingCuttingTest : public CuttingTest {
protected:
    void SetUp() override { startIn(6); }
    MapingCutting& controller() { return *object("Controller").get<MapingCutting>(); }
    const ClothItem1& entry(size_t i) { return controller().clothItems.cloth_itme1.at(i); }
    const std::vector<ObjRef>& points(size_t i) { return entry(i).cloths; }
    // Needs the scissors ready, so markAndSwap() comes first. The 1.2 seconds after lifting give
    // the scissors time to fly off and park.
    void cutAll(size_t i) {
        walk("Ciszer", points(i), 0, points(i).size());
        lift(1.2f);
    }
};

TEST_F(MapingCuttingTest, PiecesTakeTheBodyColourFirstAndTheSkirtColourAfter) {
    const std::vector<ObjRef>& cloths = controller().cloths;
    // At least three pieces are needed for the loop to reach one in the skirt colour, which starts
    // at index 2.
    ASSERT_GE(cloths.size(), 3u);
    for (size_t i = 0; i < cloths.size(); ++i) expectColour(cloths[i]->get<SpriteView>()->tint, i < 2 ? kBodyColour : kSkirtColour);
}

TEST_F(MapingCuttingTest, ChalkMarksOnlyWhatItReachesInOrderAndNothingWhileHeldStill) {
    const std::vector<ObjRef>& p = points(0);
    take("Chalk");
    EXPECT_TRUE(lineOf(p[0]).activeInHierarchy()) << "the pick-up shows where to go";
    // The guide line is see-through until its point is marked; further down it is expected in full
    // white.
    EXPECT_LT(lineOf(p[0]).get<SpriteView>()->tint.a, 1);
    // Half-way between points 0 and 1 the tip touches both; one step marks only the first.
    Vec2 between = (p[0]->position().xy() + p[1]->position().xy()) * 0.5f;
    // Counted after the pick-up, so that only the sound of marking is measured.
    int clicks = plays("btn_5.ogg");
    stepTo(between);
    Box tip = object("Chalk/Tip").get<HitBox>()->bounds();
    // Confirms the set-up: unless the tip really overlaps both boxes, the second point staying
    // open would prove nothing.
    ASSERT_TRUE(tip.intersects(p[0]->get<HitBox>()->bounds()) && tip.intersects(p[1]->get<HitBox>()->bounds()));
    EXPECT_FALSE(open(p[0]));
    EXPECT_TRUE(open(p[1]));
    EXPECT_EQ(plays("btn_5.ogg"), clicks + 1);
    game.seconds(1);
    EXPECT_TRUE(open(p[1])) << "a chalk held still marks nothing";
    // A shift of 0.02 is enough to count as a move, and the tip still covers point 1, which is now
    // next in order.
    stepTo(between + Vec2{0.02f, 0});
    EXPECT_FALSE(open(p[1]));
    EXPECT_TRUE(open(p[2]));
    expectColour(lineOf(p[0]).get<SpriteView>()->tint, {1, 1, 1, 1});
    EXPECT_TRUE(lineOf(p[1]).activeInHierarchy());
    EXPECT_FALSE(lineOf(p[2]).activeInHierarchy());
    // A step to a later point, away from the line, marks nothing: the order is kept.
    stepTo(p[8]->position().xy());
    EXPECT_TRUE(open(p[2]));
    EXPECT_FALSE(lineOf(p[8]).activeInHierarchy());
}

// A child's wobbly trace: the finger beside each point in turn, on alternate sides.
TEST_F(MapingCuttingTest, ChalkAndScissorsFollowTheLineWithinReachOfTheFinger) {
    const std::vector<ObjRef>& p = points(0);
    auto beside = [&p](size_t k, float off) {
        // The direction of the line at a point runs from its previous to its next neighbour. At
        // the ends the point itself stands in for the missing one, so k = 0 uses points 0 and 1.
        Vec2 a = p[k == 0 ? 0 : k - 1]->position().xy(), b = p[std::min(k + 1, p.size() - 1)]->position().xy();
        Vec2 way = b - a;
        float length = std::hypot(way.x, way.y);
        // The direction turned a quarter left and scaled to length 1: a way of (3, 0) gives a side
        // of (0, 1), so off is a distance in world units.
        Vec2 side{-way.y / length, way.x / length};
        return p[k]->position().xy() + side * (k % 2 ? off : -off);
    };
    const float wobble = 0.55f;  // within the 0.6 units a child may stray
    for (const char* tool : {"Chalk", "Ciszer"}) {
        SCOPED_TRACE(tool);
        take(tool);
        for (size_t k = 0; k < p.size(); ++k) {
            stepTo(beside(k, wobble));
            // The last point is left out because finishing the chalk line opens the boxes again
            // for the scissors; the checks after the loop judge the end instead.
            if (k + 1 < p.size()) {
                EXPECT_FALSE(open(p[k])) << "point " << k << " with the finger " << wobble << " off";
            }
        }
        if (std::string(tool) == "Chalk") {
            EXPECT_FALSE(hitBoxOn("Chalk")) << "the whole line is marked";
            // The scissors are taken in the next pass, so the tool swap has to be over by then.
            lift(2.1f);
        } else {
            EXPECT_TRUE(shown("Canvas/Next")) << "the whole line is cut";
        }
    }
}

TEST_F(MapingCuttingTest, TheChalkStaysWithAFingerBeyondReachOfTheLine) {
    const std::vector<ObjRef>& p = points(0);
    take("Chalk");
    // 0.9 units is outside the reach of 0.6, so the chalk stays at the finger; the later 0.5 is
    // inside, and the tip jumps to the point's centre.
    Vec2 far = p[0]->position().xy() + Vec2{0, 0.9f};
    stepTo(far);
    expectNear(at("Chalk"), far);
    EXPECT_TRUE(open(p[0]));
    Vec2 near = p[0]->position().xy() + Vec2{0, 0.5f};
    stepTo(near);
    expectNear(object("Chalk/Tip").get<HitBox>()->bounds().center(), p[0]->get<HitBox>()->bounds().center());
    EXPECT_FALSE(open(p[0])) << "near enough, the chalk goes onto the line and marks";
}

TEST_F(MapingCuttingTest, ReleasingHalfWaySendsTheChalkBackAndKeepsTheMarks) {
    const std::vector<ObjRef>& p = points(0);
    walk("Chalk", p, 0, 3);
    lift();
    expectNear(at("Chalk"), kChalkRest);
    EXPECT_EQ(spriteAt("Chalk").sortingLayer, "Default");
    EXPECT_FALSE(GameController::stop);
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(open(p[k])) << k;
    EXPECT_TRUE(open(p[3]));
    // Takes the chalk from its rest again and visits point 3 alone, without retracing the first
    // three.
    walk("Chalk", p, 3, 4);
    EXPECT_FALSE(open(p[3])) << "marking goes on where it stopped";
    EXPECT_TRUE(open(p[4]));
}

TEST_F(MapingCuttingTest, MarkingTheLastPointSendsTheChalkOffWithTheFingerStillDown) {
    const std::vector<ObjRef>& p = points(0);
    markAll(p);
    // The last mark ends the hold by itself, though the finger has not been lifted.
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(open(p[0])) << "cutting starts from the first point";
    EXPECT_FALSE(hitBoxOn("Chalk"));
    EXPECT_EQ(stepCelebrations(), 1);
    stepTo({-3, -3});
    game.seconds(0.4f);
    // The chalk is already on its way to its parking place at x = 9.6, more than one unit right of
    // the last point.
    EXPECT_GT(at("Chalk").x, p.back()->position().x + 1) << "later moves do not take the chalk back";
    lift(0);
    EXPECT_GT(at("Chalk").x, kChalkRest.x) << "lifting the finger does not send it home";
    // The press lands on the chalk wherever it is now, since the grip is read from its current
    // bounds.
    take("Chalk");
    EXPECT_FALSE(GameController::stop) << "a flying chalk cannot be taken";
    lift(0.6f);
    expectNear(at("Chalk"), kChalkParked);
    EXPECT_FALSE(hitBoxOn("Ciszer")) << "the scissors are still on their way";
    // The whole swap takes about two seconds from the last mark, which is why markAndSwap() waits
    // 2.1.
    game.seconds(1.0f);
    expectNear(at("Ciszer"), kScissorsReady);
    EXPECT_TRUE(hitBoxOn("Ciszer"));
    EXPECT_TRUE(hitBoxOn("Ciszer/Edge"));
}

TEST_F(MapingCuttingTest, EachCutTurnsTheScissorsAndTheLastSendsThemOffToRest) {
    const std::vector<ObjRef>& p = points(0);
    markAndSwap(p);
    take("Ciszer");
    // expectTurn compares wrapped angles, so a stored rotation of 320 degrees also counts as -40.
    expectTurn(turnOf("Ciszer"), -40);
    int snips = plays("other_1.ogg");
    for (size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        stepTo(p[k]->position().xy());
        EXPECT_FALSE(open(p[k]));
        // The rotations run parallel to the points: cut k turns the scissors to entry k.
        expectTurn(turnOf("Ciszer"), entry(0).ciszer_Rot[k].z);
        EXPECT_TRUE(animating("Ciszer"));
        EXPECT_EQ(spriteAt("Ciszer/BladeUpper").sortingLayer, "Default");
        EXPECT_EQ(plays("other_1.ogg"), snips + int(k) + 1);
        // A cut hides the line of the point before it, so the first cut has none to hide.
        if (k > 0) {
            EXPECT_FALSE(lineOf(p[k - 1]).activeSelf());
        }
    }
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_FALSE(spriteAt("screen1/Cloth").drawing) << "the uncut outline is gone";
    // The parent of each cut point is switched off except the last one, which stays after the
    // piece is finished.
    for (size_t k = 0; k < p.size(); ++k) EXPECT_EQ(p[k]->parent()->activeSelf(), k + 1 == p.size()) << k;
    EXPECT_FALSE(hitBoxOn("Ciszer"));
    EXPECT_EQ(plays("praise_11.ogg"), 1);
    lift(1.2f);
    expectNear(at("Ciszer"), kScissorsParked);
    expectTurn(turnOf("Ciszer"), -40);
}

TEST_F(MapingCuttingTest, NextShowsEachScreenInTurnAndTheThirdLeavesForStitching) {
    const char* screens[] = {"screen1", "screen2", "screen3"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown(screens[i]));
        EXPECT_TRUE(open(points(i)[0]));
        markAndSwap(points(i));
        cutAll(i);
        ASSERT_TRUE(shown("Canvas/Next"));
        AdsScript::is_Ads = true;
        ASSERT_TRUE(game.click("Canvas/Next"));
        EXPECT_FALSE(AdsScript::is_Ads);
        // The third Next leaves the scene, so the checks below, which expect a following screen,
        // no longer apply.
        if (i == 2) break;
        EXPECT_FALSE(shown("Canvas/Next"));
        EXPECT_FALSE(shown(screens[i]));
        EXPECT_FALSE(hitBoxOn("Chalk")) << "the chalk is on its way back";
        game.seconds(1.1f);
        expectNear(at("Chalk"), kChalkRest);
        EXPECT_TRUE(hitBoxOn("Chalk"));
        EXPECT_TRUE(hitBoxOn("Chalk/Tip"));
    }
    EXPECT_EQ(game.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 7);
    EXPECT_TRUE(GameManager::showAds) << "the advert notice is asked for; with no advert ready it waits";
    // At least one click for each of the three Next presses.
    EXPECT_GE(plays("btn_4.ogg"), 3);
}

}  // namespace
}  // namespace thimble::test
