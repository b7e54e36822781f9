// The drag-and-drop cycle on a small scene of its own: a spool (scaled 0.8, with a hidden
// child) and a locked button whose HitBox is off.
#include <gtest/gtest.h>

#include "app/direct_start.h"
#include "frame/drag_cycle.h"
#include "frame_fixture.h"

namespace thimble {

// Picks up the first of its items under the finger, tilted and lifted a little.
class DragProbe : public DragCycle {
public:
    THIMBLE_TYPE(DragProbe)
    void fields(Fields& f) override { f("items", items); }
    // The location is updated before the hit test, so it follows the finger even when nothing is
    // hit. The return after the first hit keeps one press from picking up two items; the order of
    // items decides which one wins.
    void OnTouchBegin() override {
        updateLocation();
        for (auto& item : items)
            if (pickUpIfHit(item, nullptr, kTilt, kLift)) return;
    }
    using DragCycle::CommonDownMethod;
    using DragCycle::location;
    using DragCycle::selectedItem;
    static constexpr Vec3 kTilt{0, 0, 15};
    // The scale the held item grows to, not a factor on its own scale: the spool authored at 0.8
    // ends at 1.2.
    static constexpr Vec2 kLift{1.2f, 1.2f};
    std::vector<ObjRef> items;
};
THIMBLE_COMPONENT(DragProbe);

namespace test {
namespace {

// Where the scene places the spool, and so where a release has to bring it back.
constexpr Vec2 kSpool{-2, 0};

class DragCycleTest : public FrameTest {
protected:
    // The scene must be loaded before the lookups, since both pointers refer to objects in it. One
    // test calls this again to get a new spool.
    void SetUp() override {
        FrameTest::SetUp();
        prepareDirectStart(engine(), kDrag);
        ASSERT_TRUE(game().load(kDrag));
        game().frames(1);
        spool = game().find("Spool");
        probe = game().find("Controller")->get<DragProbe>();
    }
    // Includes sprites of inactive children, which is how the tests see the hidden Shadow.
    std::vector<std::string> layers() {
        std::vector<std::string> out;
        for (SpriteView* s : spool->spritesInChildren()) out.push_back(s->sortingLayer);
        return out;
    }
    // Also true for an empty list, so the pick-up test first asserts that there are three sprites.
    bool allOn(const std::string& layer) {
        for (auto& l : layers())
            if (l != layer) return false;
        return true;
    }
    // Counts pick-ups by their sound, as one pick-up plays it once.
    int pickUps() { return played("btn_5.ogg"); }
    SceneObject* spool = nullptr;
    DragProbe* probe = nullptr;
};

TEST_F(DragCycleTest, PickUpLiftsEverySpriteToMoldAndFollowsTheFingerInTheSameFrame) {
    // The press is off the spool's centre but still inside its HitBox. The spool's centre then
    // jumps to the finger, so no grab offset is kept.
    game().press({-2.3f, 0.4f});
    game().frames(1);
    EXPECT_TRUE(GameController::stop);
    EXPECT_EQ(probe->selectedItem.get(), spool);
    ASSERT_EQ(layers().size(), 3u);
    EXPECT_TRUE(allOn("Mold")) << "the hidden Shadow too";
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2.3f, 0.4f, 0}, 1e-3f));
    EXPECT_FLOAT_EQ(spool->rotation().z, 15);
    EXPECT_EQ(pickUps(), 1);
    EXPECT_EQ(manager().paricleSystem[1]->plays(), 1);
    EXPECT_TRUE(nearlyEqual(manager().paricleSystem[1]->object().position(), {-2.3f, 0.4f, 0}, 1e-3f));
    // Position and tilt are checked after one frame, but the scale only after 0.2 s. Its z becomes
    // 0 because the lift has just x and y.
    game().seconds(0.2f);
    EXPECT_TRUE(nearlyEqual(spool->localScale(), {1.2f, 1.2f, 0}, 1e-3f));
}

TEST_F(DragCycleTest, DragMovesTheObjectAndReleaseSnapsItBackThenSettlesAtScaleOne) {
    game().drag(kSpool, {1, 2}, 0.3f);
    EXPECT_TRUE(nearlyEqual(spool->position(), {1, 2, 0}, 1e-3f));
    game().release();
    // One frame after the release, position and rotation are already back, while the layer and the
    // stop flag wait for the end of the return.
    game().frames(1);
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0}));
    EXPECT_FLOAT_EQ(spool->rotation().z, 0);
    EXPECT_TRUE(GameController::stop) << "still returning";
    EXPECT_TRUE(allOn("Mold"));
    game().seconds(0.15f);
    EXPECT_TRUE(nearlyEqual(spool->localScale(), {1, 1, 1}, 1e-4f)) << "the authored 0.8 is not restored";
    EXPECT_TRUE(allOn("Default")) << "the Label that started on Mold comes back on Default";
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(probe->selectedItem);
}

TEST_F(DragCycleTest, QuickTapEndsAtScaleOneOnDefault) {
    // The finger leaves before the lift has had its time, and the scale must still end at exactly
    // one.
    game().tap(kSpool);
    game().seconds(0.3f);
    EXPECT_TRUE(nearlyEqual(spool->localScale(), {1, 1, 1}, 1e-4f));
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0}));
    EXPECT_TRUE(allOn("Default"));
    EXPECT_FALSE(GameController::stop);
}

// The whole touch is ignored: its moves drag nothing, not even the returning spool.
TEST_F(DragCycleTest, PressDuringTheReturnIsIgnoredAndTheNextPressPicksUp) {
    game().tap(kSpool);
    // The rest of the test needs the return to be under way at this point.
    ASSERT_TRUE(GameController::stop);
    game().press(kSpool);
    game().frames(1);
    game().moveTo({1, 2});
    game().frames(1);
    EXPECT_EQ(pickUps(), 1) << "no second pick-up";
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0})) << "the returning spool stays on its way";
    game().seconds(0.2f);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(probe->selectedItem);
    EXPECT_TRUE(allOn("Default"));
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0}));
    // Ends the ignored touch. Only a press that begins after the return counts, which is why the
    // next drag brings the total to 2.
    game().release();
    game().frames(1);
    EXPECT_EQ(pickUps(), 1);

    game().drag(kSpool, {0, 2}, 0.2f);
    EXPECT_EQ(pickUps(), 2);
    EXPECT_TRUE(nearlyEqual(spool->position(), {0, 2, 0}, 1e-3f));
}

// Whether it goes while held or on its way back, the touch cycle is free again.
TEST_F(DragCycleTest, AHeldObjectThatIsDestroyedReleasesTheHold) {
    for (bool returning : {false, true}) {
        // GoogleTest calls SetUp once per test, so the second pass calls it by hand to load a
        // scene that has a spool again.
        SetUp();
        game().drag(kSpool, {1, 1}, 0.2f);
        if (returning) {
            game().release();
            game().frames(1);
        }
        ASSERT_TRUE(GameController::stop);
        engine().destroy(*spool);
        game().frames(2);
        EXPECT_FALSE(GameController::stop) << returning;
        EXPECT_FALSE(probe->selectedItem);
        // In the pass that destroys a held spool the finger is still down, so it has to be lifted
        // before a new press can begin.
        game().release();
        game().frames(1);
        game().press({3, -1});
        game().frames(1);
        // OnTouchBegin sets the location, so the new value proves that the touch cycle reached it.
        EXPECT_TRUE(nearlyEqual(probe->location, {3, -1, 0}, 1e-3f)) << "the next press is heard";
    }
}

TEST_F(DragCycleTest, OpenSettingsFreezeTheDragUntilTheyClose) {
    game().press({-2, 0});
    game().frames(1);
    game().moveTo({0, 1});
    game().frames(1);
    // From here the held move and the release are both dropped, so the spool stays at {0, 1} and
    // remains selected.
    GameManager::is_Setting = true;
    game().moveTo({3, -1});
    game().frames(1);
    EXPECT_TRUE(nearlyEqual(spool->position(), {0, 1, 0}, 1e-3f)) << "held frames are ignored";
    game().release();
    game().frames(1);
    EXPECT_TRUE(nearlyEqual(spool->position(), {0, 1, 0}, 1e-3f)) << "the release is missed";
    EXPECT_TRUE(GameController::stop);

    GameManager::is_Setting = false;
    // The stop flag is still set from the first touch, so this press starts no new pick-up. The
    // selected spool jumps to {2, 2}, and this touch's release finally starts the return.
    game().press({2, 2});
    game().frames(1);
    EXPECT_EQ(pickUps(), 1) << "no new pick-up while stop is set";
    EXPECT_TRUE(nearlyEqual(spool->position(), {2, 2, 0}, 1e-3f)) << "the same object follows the next touch";
    game().release();
    game().seconds(0.2f);
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0}));
    EXPECT_FALSE(GameController::stop);
}

TEST_F(DragCycleTest, OpenSettingsIgnoreANewPress) {
    GameManager::is_Setting = true;
    game().press(kSpool);
    game().frames(1);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(probe->selectedItem);
    EXPECT_EQ(pickUps(), 0);
}

TEST_F(DragCycleTest, ADisabledHitBoxIsNeverPickedUp) {
    // Presses where the locked button stands, so only its disabled HitBox can keep it from being
    // picked up.
    game().press({2, 0});
    game().frames(1);
    EXPECT_FALSE(GameController::stop);
    EXPECT_FALSE(probe->selectedItem);

    GameController::stop = true;  // as a caller sets it before the pick-up
    // Calls the pick-up directly, without the probe's list and hit test, to show that
    // CommonDownMethod refuses a disabled HitBox by itself.
    probe->CommonDownMethod(*game().find("Locked"), nullptr, {0, 0, 0}, {1, 1});
    EXPECT_FALSE(probe->selectedItem);
    EXPECT_TRUE(GameController::stop) << "left as the caller set it";
    EXPECT_EQ(pickUps(), 0);
}

TEST_F(DragCycleTest, APressOutsideEveryCandidateOnlyMovesTheLocation) {
    // Far from both the spool and the locked button, so the hit test finds nothing after the
    // location has moved.
    game().press({4, 3});
    game().frames(1);
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(nearlyEqual(probe->location, {4, 3, 0}, 1e-3f));
    game().release();
    game().frames(1);
    EXPECT_TRUE(nearlyEqual(spool->position(), {-2, 0, 0}));
}

}  // namespace
}  // namespace test
}  // namespace thimble
