// The tool's own tap-and-apply cycle, its release, cleaning, the bottle shake and its
// praise, on a small scene with a sponge, a target, dirts and a bottle.
#include "activities/tool_drag.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/animation_player.h"
#include "platform/hit_box.h"
#include "platform/particle_effect.h"
#include "platform/sprite_view.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// Where the fixture scene rests the sponge. Presses aim here to hit the tool, and a finished
// application must bring it back to this same point.
constexpr Vec2 kToolHome{-4, -2};

class ToolDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These flags are statics and outlive a test's engine, so they are set before the scene
        // loads; a gate left shut by an earlier test could spoil the next test's first tap.
        // GameManager::stop begins as true so that a test can see cleaning clear it.
        GameController::stop = false;
        GameController::Counter = 0;
        GameManager::is_Setting = false;
        GameManager::stop = true;
        ASSERT_TRUE(t.load(0));
        t.frames(1);
    }
    SceneObject& obj(const std::string& path) { return *t.find(path); }
    ToolDrag& tool() { return *obj("Sponge").get<ToolDrag>(); }
    HitBox& box(const std::string& path) { return *obj(path).get<HitBox>(); }
    SpriteView& sprite(const std::string& path) { return *obj(path).get<SpriteView>(); }
    AnimationPlayer& animation(const std::string& path) { return *obj(path).get<AnimationPlayer>(); }
    ParticleEffect& effect(int index) { return *obj("GameManager/FX" + std::to_string(index)).get<ParticleEffect>(); }
    // Log lines written by the frames run in `fn`.
    template <class Fn> std::vector<std::string> linesDuring(Fn fn) {
        // Keeps a length and not an iterator, because the log grows while fn runs. Whatever lies
        // past this index afterwards was written during fn, in order.
        size_t from = t.engine().log().lines().size();
        fn();
        std::vector<std::string> out;
        const auto& lines = t.engine().log().lines();
        for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    template <class Fn> std::vector<std::string> clipsDuring(Fn fn) {
        size_t from = t.audio().played().size();
        fn();
        std::vector<std::string> out;
        for (size_t i = from; i < t.audio().played().size(); ++i) out.push_back(t.audio().played()[i].clip);
        return out;
    }
    // Picks the sponge up through the forwarder and puts its tip on the first dirt.
    void holdSpongeOverFirstDirt() {
        GameController::OnMouseEnter(obj("Sponge"), nullptr, {0, 0, 0}, {1, 1});
        // This is the sponge's own position, not the tip's: the tip is a child with its own hit
        // box, and the sponge has to stand at (-1.4, -0.6) for that child to meet Dirt0.
        obj("Sponge").setPosition({-1.4f, -0.6f, 0});
        t.frames(8);
    }
    // One cleaning step with two dirts and one spot. The sponge is the tool in use and leaves for
    // (-7, -2); the brush is the next one and flies in to (3, -3), but only when isTrue says that
    // another tool follows. With counter 2 the first clean dirt leads on to the second, with
    // counter 1 it ends the stage.
    void clean(int counter, bool isTrue) {
        GameController::CleaningItemsCleaning({ObjRef(obj("Dirt0")), ObjRef(obj("Dirt1"))}, {ObjRef(obj("Spot0"))},
                                              counter, 0, &obj("Sponge"), &obj("Brush"), {{3, -3}}, {-7, -2}, isTrue);
    }

    TestEngine t{fixtures() / "tool_drag"};
};

TEST_F(ToolDragTest, APressOutsideTheToolLogsDownAndChangesNothingElse) {
    SceneObject& sponge = obj("Sponge");
    auto lines = linesDuring([&] {
        t.press({0, 3});
        t.frames(1);
    });
    // Comparing the whole list also proves that no "Drag" was written, which is how a press that
    // hit the tool would differ.
    EXPECT_EQ(lines, std::vector<std::string>{"Down"});
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(nearlyEqual(sponge.position(), Vec3(kToolHome)));
    EXPECT_EQ(sponge.rotation().z, 0);
    EXPECT_EQ(sprite("Sponge").sortingLayer, "Default");
    EXPECT_EQ(t.playedCount("other_9.ogg"), 0);
    // With nothing picked up the release is silent; after a press on the tool it would write "Up".
    EXPECT_TRUE(linesDuring([&] {
        t.release();
        t.frames(1);
    }).empty());
}

TEST_F(ToolDragTest, APressOnTheToolPosesItAndFliesItToItsEntryWhileTheFingerNeverDragsIt) {
    SceneObject& sponge = obj("Sponge");
    auto lines = linesDuring([&] {
        t.press(kToolHome);
        t.frames(1);
    });
    // Both lines come from the same frame: the press is logged, then the hit on the tool.
    EXPECT_EQ(lines, (std::vector<std::string>{"Down", "Drag"}));
    EXPECT_TRUE(GameController::stop);
    EXPECT_NEAR(sponge.rotation().z, -20, 1e-3);
    EXPECT_EQ(sprite("Sponge").sortingLayer, "Mold");
    EXPECT_EQ(t.playedCount("other_9.ogg"), 1);
    EXPECT_EQ(effect(3).plays(), 1);
    EXPECT_TRUE(nearlyEqual(obj("GameManager/FX3").position(), Vec3(kToolHome)));
    t.moveTo({3, -3});  // held moves write "Drag" but move nothing: the selection is already empty
    t.seconds(0.5f);
    // Had the finger dragged the tool it would be near (3, -3); the flight to the entry point (0,
    // 2) wins because the press gave up the selection at once.
    EXPECT_TRUE(nearlyEqual(sponge.position(), {0, 2, 0}, 1e-3f));
    EXPECT_NEAR(sponge.localScale().x, 1.2f, 1e-3);
    EXPECT_EQ(linesDuring([&] {
        t.release();
        t.frames(1);
    }), std::vector<std::string>{"Up"});
    EXPECT_TRUE(nearlyEqual(sponge.position(), {0, 2, 0}, 1e-3f));
    EXPECT_TRUE(GameController::stop);  // it never touched its target: the gate stays shut
    EXPECT_TRUE(linesDuring([&] { t.frames(10); }).empty());
}

struct ContactCase {
    const char* touched;
    bool applies;
};

// Lets a failing case be reported by the name of the touched object instead of a dump of the
// struct's bytes.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.touched; }

class ToolContactTest : public ToolDragTest, public ::testing::WithParamInterface<ContactCase> {};

// The sponge is flown to its entry and then put by hand on an object that has a hit box. On the
// target the contact opens the gate and switches both hit boxes off until the tool is home again;
// on the decoy nothing changes.
TEST_P(ToolContactTest, OnlyTheTargetsNameStartsTheApplicationSequence) {
    const ContactCase& c = GetParam();
    SceneObject& sponge = obj("Sponge");
    t.press(kToolHome);
    t.frames(1);
    t.release();
    // Waiting matters here: a flight still running would go on moving the sponge and undo the
    // position set on the next line.
    t.seconds(0.6f);  // the entry flight is over
    sponge.setPosition(obj(c.touched).position());
    t.frames(1);
    EXPECT_EQ(GameController::stop, !c.applies);
    EXPECT_EQ(box("Sponge").enabled, !c.applies);
    EXPECT_EQ(box(c.touched).enabled, !c.applies);
    if (!c.applies) {
        // The whole application takes about 2 s, so a sequence wrongly started by the decoy would
        // have moved the sponge by now.
        t.seconds(2.5f);
        EXPECT_TRUE(nearlyEqual(sponge.position(), obj(c.touched).position()));
        return;
    }
    EXPECT_EQ(sponge.localScale().z, 0);
    // The checks follow the sequence in order, each wait adding to the one before: at 0.5 s the
    // tool is at (1, 1), at 1.0 s tilted to 45 degrees, at 1.5 s upright again and at 2.05 s back
    // home.
    t.seconds(0.5f);
    EXPECT_TRUE(nearlyEqual(sponge.position(), {1, 1, 0}, 1e-3f));
    t.seconds(0.5f);
    EXPECT_NEAR(sponge.rotation().z, 45, 1e-2);
    t.seconds(0.5f);
    EXPECT_NEAR(sponge.rotation().z, 0, 1e-2);
    t.seconds(0.55f);
    EXPECT_TRUE(nearlyEqual(sponge.position(), Vec3(kToolHome), 1e-3f));
    EXPECT_TRUE(box("Sponge").enabled) << "home again, the tool takes the next tap";
    EXPECT_TRUE(box(c.touched).enabled);
}

// A tap while the tool is away at its target is refused and must not send it anywhere.
TEST_F(ToolDragTest, ATapWhileTheToolIsBusyLeavesItOnItsWay) {
    SceneObject& sponge = obj("Sponge");
    t.tap(kToolHome);
    t.seconds(0.6f);
    sponge.setPosition(obj("Target").position());
    t.frames(1);
    // Half a second in, the tool has reached (1, 1) and its hit box is still off, so the tap below
    // lands on a tool that cannot take it.
    t.seconds(0.5f);
    t.tap(sponge.position().xy());
    // About 1.5 s of the sequence remain, so 2 s see it through. A tap that restarted the entry
    // flight would leave the sponge away from home.
    t.seconds(2);
    EXPECT_TRUE(nearlyEqual(sponge.position(), Vec3(kToolHome), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Tool, ToolContactTest,
                         ::testing::Values(ContactCase{"Decoy", false}, ContactCase{"Target", true}));

// A held item can be let go in two ways: the tool polls the touch each frame, or other code calls
// the forwarder. Both must give the same result, so the release tests run once for each.
enum class Release { ByThePoll, ByTheForwarder };

class ToolReleaseTest : public ToolDragTest, public ::testing::WithParamInterface<Release> {
protected:
    void release() {
        if (GetParam() == Release::ByThePoll) {
            // The press and the release each get a frame of their own so that the poll sees both.
            // This path therefore runs frames before it returns, while the forwarder acts at once,
            // between frames.
            t.press({3, 3});
            t.frames(1);
            t.release();
            t.frames(1);
        } else {
            GameController::OnMouseDown();
        }
    }
};

TEST_P(ToolReleaseTest, AReleasedBunIsDestroyedAtOnceWithoutATween) {
    SceneObject* bun = t.engine().instantiate(t.engine().loadTemplate("Bun"));
    ASSERT_NE(bun, nullptr);
    // The clone's name is checked first because the release treats items by name, and an
    // instantiated template carries "(Clone)" after its own.
    ASSERT_EQ(bun->name(), "Bun(Clone)");
    GameController::OnMouseEnter(*bun, nullptr, {0, 0, 30}, {1.5f, 1.5f});
    ASSERT_TRUE(GameController::stop);
    ASSERT_EQ(bun->findChild("Crumb")->get<SpriteView>()->sortingLayer, "Mold");
    // The raw pointer may dangle once a frame has ended after the release. The handle turns false
    // when the object is gone, so it alone is used from here on.
    ObjRef handle(bun);
    release();
    if (handle) {  // released between frames: still there until the frame ends
        EXPECT_TRUE(handle->destroyed());
        EXPECT_EQ(handle->child(0)->get<SpriteView>()->sortingLayer, "Default");
    }
    EXPECT_FALSE(GameController::stop);
    t.frames(1);
    EXPECT_FALSE(handle);
    // A return tween left running would be working on an object that no longer exists.
    EXPECT_EQ(t.engine().tweens().running(), 0u);
}

TEST_P(ToolReleaseTest, AnyOtherItemSnapsBackAndEndsAtScaleOne) {
    SceneObject& decoy = obj("Decoy");
    // Starting at half size shows that the return ends at scale 1 and does not restore the scale
    // the item had when it was picked up.
    decoy.setLocalScale({0.5f, 0.5f, 1});
    GameController::OnMouseEnter(decoy, nullptr, {0, 0, 30}, {1.5f, 1.5f});
    release();
    // Position and rotation jump back within the release itself; only the scale is left to the
    // tween, and the gate stays shut until that ends.
    EXPECT_TRUE(nearlyEqual(decoy.position(), {-4, 2, 0}));
    EXPECT_EQ(decoy.rotation().z, 0);
    EXPECT_TRUE(GameController::stop);  // until the return tween ends
    t.seconds(0.2f);
    EXPECT_TRUE(nearlyEqual(decoy.localScale(), {1, 1, 1}));
    EXPECT_EQ(sprite("Decoy").sortingLayer, "Default");
    EXPECT_FALSE(GameController::stop);
}

INSTANTIATE_TEST_SUITE_P(Tool, ToolReleaseTest, ::testing::Values(Release::ByThePoll, Release::ByTheForwarder));

TEST_F(ToolDragTest, AHeldItemFollowsTheFingerUnlessItIsNamedMin) {
    for (const char* name : {"Decoy", "min"}) {
        SceneObject& item = obj("Decoy");
        item.setName(name);
        item.setPosition({-4, 2, 0});
        GameController::OnMouseEnter(item, nullptr, {0, 0, 0}, {1, 1});
        // The press is far from the item, which is held only because OnMouseEnter picked it up. It
        // then takes the finger's exact position, (2, 3), without keeping an offset.
        t.press({1, 3});
        t.frames(1);
        t.moveTo({2, 3});
        t.frames(1);
        Vec3 expected = std::string(name) == "min" ? Vec3{-4, 2, 0} : Vec3{2, 3, 0};
        EXPECT_TRUE(nearlyEqual(item.position(), expected)) << name;
        t.release();
        // Lets the return tween end, so that the second round starts with the gate open and
        // nothing moving the item.
        t.seconds(0.2f);
        // The lookup goes by name, so the next round would not find the object if it were still
        // called "min".
        item.setName("Decoy");
    }
}

// Each call of clean is one fading step, with no frames between. After 51 steps the alpha is at or
// below zero but the dirt still counts as dirty; call 52 finds it so, switches its hit box off and
// raises counterId from 0 to 1.
TEST_F(ToolDragTest, AnOpaqueDirtFadesInFiftyOneStepsAndTheFiftySecondCountsItClean) {
    holdSpongeOverFirstDirt();
    for (int step = 1; step <= 51; ++step) clean(2, true);
    EXPECT_LE(sprite("Dirt0").tint.a, 0);
    EXPECT_EQ(sprite("Dirt0").tint.r, 1);
    EXPECT_TRUE(box("Dirt0").enabled);
    // The scrubbing sound loops as long as the tip is on the dirt.
    EXPECT_EQ(t.audio().looping(), std::vector<std::string>{"other_3.ogg"});
    EXPECT_FALSE(GameManager::stop);
    clean(2, true);
    EXPECT_FALSE(box("Dirt0").enabled);
    EXPECT_EQ(tool().counterId, 1);
    EXPECT_TRUE(box("Dirt1").enabled);
    EXPECT_TRUE(animation("Dirt1").enabled);
    // The arrow moves to show the child the dirt that was just switched on.
    SceneObject& arrow = obj("GameManager/Arrow");
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_TRUE(nearlyEqual(arrow.localPosition(), {2, 0, 0}));
    // The next dirt is tested in the same call; it lies away from the tip, so the loop stops.
    EXPECT_TRUE(t.audio().looping().empty());
    EXPECT_TRUE(box("Sponge").enabled);
}

class CleaningStageTest : public ToolDragTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CleaningStageTest, WithCounterOneTheFirstCleanDirtSendsTheToolAway) {
    bool anotherToolFollows = GetParam();
    // A value other than zero makes the reset visible: the last tool sets Counter to 0, while a
    // change of tool leaves the 3 alone.
    GameController::Counter = 3;
    holdSpongeOverFirstDirt();
    // An alpha of zero stands in for the 51 fading steps, so the single call below already finds
    // the dirt clean.
    sprite("Dirt0").tint.a = 0;
    obj("GameManager/Arrow").show();
    clean(1, anotherToolFollows);
    EXPECT_FALSE(box("Sponge").enabled);
    EXPECT_FALSE(box("Sponge/Tip").enabled);
    EXPECT_FALSE(obj("GameManager/Arrow").activeSelf());
    EXPECT_EQ(tool().counterId, 0);
    EXPECT_FALSE(box("Dirt1").enabled);
    // Just over the half second that the tool needs to fly out; hiding it and bringing on what
    // follows happen when that flight ends.
    t.seconds(0.52f);
    EXPECT_TRUE(nearlyEqual(obj("Sponge").localPosition(), {-7, -2, 0}, 1e-3f));
    EXPECT_FALSE(obj("Sponge").activeSelf());
    EXPECT_EQ(obj("Brush").activeSelf(), anotherToolFollows);
    EXPECT_EQ(GameController::Counter, anotherToolFollows ? 3 : 0);
    // After the last tool the spot opens at once. When the brush follows, the spot waits for its
    // flight as well, another half second, and opens together with the brush's hit boxes.
    EXPECT_EQ(box("Spot0").enabled, !anotherToolFollows);
    t.seconds(0.52f);
    EXPECT_TRUE(box("Spot0").enabled);
    EXPECT_TRUE(animation("Spot0").enabled);
    EXPECT_EQ(box("Brush").enabled, anotherToolFollows);
    EXPECT_EQ(box("Brush/Tip").enabled, anotherToolFollows);
    EXPECT_EQ(animation("Brush").enabled, anotherToolFollows);
    if (anotherToolFollows) {
        EXPECT_TRUE(nearlyEqual(obj("Brush").localPosition(), {3, -3, 0}, 1e-3f));
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, CleaningStageTest, ::testing::Bool());

TEST_F(ToolDragTest, ARandomPraiseDrawsOneNumberFromZeroToNineForTheTaskSoundItsSparkleAndThePraise) {
    std::set<int> drawn;
    for (int call = 0; call < 300; ++call) {
        auto clips = clipsDuring([] { GameController::SoundPartilce(true, {1, 2}); });
        ASSERT_EQ(clips.size(), 2u);
        // Skips the five characters of "task_", so "task_7.ogg" gives "7.ogg", from which stoi
        // reads 7. The clip, the praise and the sparkle must then all carry that one number.
        int r = std::stoi(clips[0].substr(5));
        EXPECT_EQ(clips[0], "task_" + std::to_string(r) + ".ogg");
        EXPECT_EQ(clips[1], "praise_" + std::to_string(r) + ".ogg");
        EXPECT_TRUE(nearlyEqual(obj("GameManager/FX" + std::to_string(r)).position(), {1, 2, 0}));
        drawn.insert(r);
    }
    // With even draws, the chance that one of the ten numbers stays out of 300 calls is about 10
    // times 0.9 to the power 300, far below one in a million million. Equality also rules out a
    // 10.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    auto finish = clipsDuring([] { GameController::SoundPartilce(false, {1, 2}); });
    EXPECT_EQ(finish, (std::vector<std::string>{"task_0.ogg", "praise_11.ogg"}));
    // The closing praise ignores the position passed in: its sparkle plays at the origin, not at
    // (1, 2).
    EXPECT_TRUE(nearlyEqual(obj("GameManager/FX11").position(), {0, 0, 0}));
}

TEST_F(ToolDragTest, TheBottleShakesOnlyWhenItTouchesAndEndsWhereItWasPickedUp) {
    SceneObject& bottle = obj("Bottle");
    GameController::OnMouseEnter(bottle, nullptr, {0, 0, 0}, {1, 1});
    tool().BottleJumping(bottle, obj("Shelf"), {-1, 2}, {-1, 1.5f}, {0, 0, -30}, true);
    // The shelf is out of reach, so even a wait as long as the whole shake leaves the bottle where
    // it was picked up.
    t.seconds(4);
    EXPECT_TRUE(nearlyEqual(bottle.position(), {-2, 1, 0}));
    EXPECT_EQ(t.playedCount("other_1.ogg"), 0);

    tool().BottleJumping(bottle, obj("Tray"), {-1, 2}, {-1, 1.5f}, {0, 0, -30}, true);
    // Steps one frame at a time and stops at the first jump's sound, so that the pose can be read
    // at that very moment; the limit of 120 frames keeps a shake that never starts from hanging
    // the test.
    for (int frame = 0; frame < 120 && t.playedCount("other_1.ogg") == 0; ++frame) t.frames(1);
    // The first jump starts where the tilt and the move down ended.
    EXPECT_TRUE(nearlyEqual(bottle.position(), {-1, 1.5f, 0}, 1e-3f));
    EXPECT_NEAR(bottle.rotation().z, -30, 1e-2);
    EXPECT_TRUE(obj("Bottle/Spray").activeSelf());
    // The 4 s are the wait at the shelf above; tilting and moving down take the other 1.3 s.
    EXPECT_NEAR(t.engine().time().time, 4 + 1.3, 0.1);
    t.seconds(2.7f);
    EXPECT_TRUE(nearlyEqual(bottle.position(), {-2, 1, 0}, 1e-3f));
    EXPECT_NEAR(bottle.rotation().z, 0, 1e-2);
    EXPECT_EQ(t.playedCount("other_1.ogg"), 3);
    EXPECT_EQ(obj("Bottle/Spray").get<ParticleEffect>()->plays(), 2);
    EXPECT_FALSE(obj("Bottle/Spray").activeSelf());
    EXPECT_FALSE(obj("Bottle/Cap").activeSelf());
    EXPECT_EQ(sprite("Bottle").sortingLayer, "Default");
}

TEST_F(ToolDragTest, TheSharedToolIsFoundAgainOnceItIsGoneAndTheForwardersWaitForOne) {
    // Asking once while the sponge exists means that the later lookup has to cope with a shared
    // tool that has since gone.
    EXPECT_EQ(ToolDrag::Instance(), &tool());
    t.engine().destroy(obj("Sponge"));
    // The destroyed object goes at the end of the frame. Without a tool the forwarder then plays
    // nothing instead of failing.
    t.frames(1);
    auto clips = clipsDuring([] { GameController::SoundPartilce(false, {0, 0}); });
    EXPECT_TRUE(clips.empty());
    SceneObject& spare = t.engine().createObject("Spare");
    ToolDrag& second = spare.add<ToolDrag>();
    EXPECT_EQ(ToolDrag::Instance(), &second);
}

}  // namespace
}  // namespace thimble::test
