// Pointer ownership between the UI and the world, clicks, and what a frame draws.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {

// Records the clicks that reach it and the world presses on its object's HitBox.
class InputProbe : public Component {
public:
    THIMBLE_TYPE(InputProbe)
    void methods(Methods& m) override { m("Click", &InputProbe::Click); }
    void onPointerPressed() override { ++worldPresses; }
    // Called through the name registered in methods(); the argument comes from the control's
    // binding, so a click on Canvas/Go adds "Go".
    void Click(std::string name) { clicks.push_back(std::move(name)); }
    // Static, so a test reads the record without finding the component, and it outlives both a
    // scene change and the engine. Each test that checks it must clear it first.
    static inline std::vector<std::string> clicks;
    static inline int worldPresses = 0;
};
THIMBLE_COMPONENT(InputProbe);

namespace {

// GoogleTest builds a new fixture object for each test, so no pointer state or shown object
// carries over from one test to the next.
class InputTest : public ::testing::Test {
protected:
    test::TestEngine t{test::fixtures() / "engine"};
    // A fatal failure here skips the test body, so the lookups below run only on a loaded scene.
    void SetUp() override { ASSERT_TRUE(t.load(0)); }
};

TEST_F(InputTest, ClickOnControlRunsItsBindingAndHidesThePressFromTheWorld) {
    Vec2 button = t.find("Canvas/Show")->position().xy();
    t.press(button);
    t.frames(1);
    // These flags are what the world reads. The finger is down at this point, but the control owns
    // the press, so both stay false.
    EXPECT_FALSE(t.engine().pointer().pressed);
    EXPECT_FALSE(t.engine().pointer().held);
    t.release();
    t.frames(1);
    EXPECT_FALSE(t.engine().pointer().released);
    // The child starts hidden, and the button's binding shows it. The other tests here use that as
    // their sign of whether a click ran.
    EXPECT_TRUE(t.find("Parent/Child")->activeSelf());
}

TEST_F(InputTest, WorldPressStaysTheWorldsWhereverTheFingerGoes) {
    t.press({-2, 0});
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().pressed);
    EXPECT_TRUE(t.engine().pointer().held);
    // Ownership is settled at the press: sliding onto a control afterwards neither hands the press
    // over nor ends the world's hold.
    t.moveTo(t.find("Canvas/Show")->position().xy());
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().held);
    t.release();
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().released);
    EXPECT_FALSE(t.engine().pointer().held);
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());  // the world's release clicks nothing
}

TEST_F(InputTest, ReleaseOffTheControlDoesNotClick) {
    t.press(t.find("Canvas/Show")->position().xy());
    t.frames(1);
    // The move and the release go into the same frame, so the release is judged at the place moved
    // to and not where the press began.
    t.moveTo({0, 0});
    t.release();
    t.frames(1);
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());
}

TEST_F(InputTest, PressAndReleaseInOneFrame) {
    t.press({-2, 0});
    t.release();
    t.frames(1);
    // Both edges are reported in the one frame, while held gives the state at its end. A press
    // must therefore be read from pressed, since held never turns true for so short a tap.
    EXPECT_TRUE(t.engine().pointer().pressed);
    EXPECT_TRUE(t.engine().pointer().released);
    EXPECT_FALSE(t.engine().pointer().held);
}

TEST_F(InputTest, FrameDrawsMoldAboveDefaultAndUiOnTop) {
    t.frames(1);
    const DrawList& d = t.renderer().last();
    // Gives the first position of the object in the draw list, or -1 when it was not drawn. Later
    // items are drawn over earlier ones, so a smaller index means further back.
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < d.size(); ++i)
            if (d[i].object == name) return int(i);
        return -1;
    };
    EXPECT_EQ(at("Child"), -1);  // hidden
    EXPECT_LT(at("Parent"), at("Box"));
    EXPECT_LT(at("Box"), at("Show"));
    EXPECT_LT(at("Show"), at("Label"));
    EXPECT_TRUE(d[size_t(at("Label"))].ui);
    EXPECT_EQ(d[size_t(at("Box"))].layer, "Mold");
    EXPECT_NEAR(d[size_t(at("Box"))].rotation, 30, 1e-4);
}

// World positions in the "input" fixture: kField is on the world's HitBox away from the controls,
// kGo on Canvas/Go, kStill on Canvas/Still.
constexpr Vec2 kField{-3, 0}, kGo{2, 0}, kStill{4, 0};

struct InputCase {
    const char* name;
    std::function<void(test::TestEngine&)> play;   // the fingers and what happens meanwhile
    std::vector<std::string> clicks;               // the controls whose click ran, in order
    int worldPresses;                              // presses the world's HitBox saw
    // The pointer's held flag as the world sees it once the case has played out; every row below
    // expects false.
    bool heldAtEnd;
};

class InputEdge : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputEdge, OnlyAWholePressAndReleaseOnAShownWorkingControlClicks) {
    // Cleared before the engine loads, because the counts left by the previous case are still in
    // the statics.
    InputProbe::clicks.clear();
    InputProbe::worldPresses = 0;
    test::TestEngine t(test::fixtures() / "input");
    ASSERT_TRUE(t.load(0));
    t.frames(1);
    GetParam().play(t);
    // Two more frames run before anything is read, so a click that came late or twice would show
    // up in the exact comparison.
    t.frames(2);
    EXPECT_EQ(InputProbe::clicks, GetParam().clicks);
    EXPECT_EQ(InputProbe::worldPresses, GetParam().worldPresses);
    EXPECT_EQ(t.engine().pointer().held, GetParam().heldAtEnd);
}

// The cases join input and step with commas, which run left to right, so what a line pushes is
// handled by the frame at its end.
void step(test::TestEngine& t) { t.frames(1); }

// The last argument names each test after its row, so row names must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputEdge,
    ::testing::Values(
        InputCase{"WholeClick", [](test::TestEngine& t) { t.tap(kGo); }, {"Go"}, 0, false},
        InputCase{"SecondPressWhileAControlIsHeld",
                  [](test::TestEngine& t) {
                      t.press(kGo), step(t);
                      t.press(kField), step(t);  // a second finger: the world never sees it
                      // Goes back over Go first, since a release off the control would not click.
                      // Two presses and one release give a single "Go".
                      t.moveTo(kGo), t.release(), step(t);
                  },
                  {"Go"}, 0, false},
        InputCase{"SecondPressWhileTheWorldIsHeld",
                  [](test::TestEngine& t) {
                      t.press(kField), step(t);
                      // The world already owns the pointer, so this press is neither a press on Go
                      // nor a second one for the HitBox: the count stays 1 and the release over Go
                      // clicks nothing.
                      t.press(kGo), step(t);
                      t.release(), step(t);
                  },
                  {}, 1, false},
        InputCase{"ReleaseWithoutAPress", [](test::TestEngine& t) { t.moveTo(kGo), t.release(), step(t); }, {}, 0, false},
        InputCase{"ControlHiddenBetweenPressAndRelease",
                  [](test::TestEngine& t) {
                      t.press(kGo), step(t);
                      // The finger does not move, so only the control's being hidden can stop the
                      // click.
                      t.find("Canvas/Go")->hide();
                      t.release(), step(t);
                  },
                  {}, 0, false},
        InputCase{"ControlDestroyedBetweenPressAndRelease",
                  [](test::TestEngine& t) {
                      t.press(kGo), step(t);
                      t.engine().destroy(*t.find("Canvas/Go"));
                      // A whole frame passes between the destruction and the release, so the
                      // release arrives with the pressed control already gone.
                      step(t);
                      t.release(), step(t);
                  },
                  {}, 0, false},
        InputCase{"ControlThatCannotBeUsed",
                  [](test::TestEngine& t) {
                      t.press(kStill), step(t);
                      // This is the button's own flag, which drives its look, and is separate from
                      // the pointer's pressed.
                      EXPECT_FALSE(t.find("Canvas/Still")->get<UiButton>()->pressed) << "no pressed look";
                      t.release(), step(t);
                  },
                  {}, 0, false},
        InputCase{"PressAndReleaseInOneFrame", [](test::TestEngine& t) { t.press(kGo), t.release(), step(t); }, {"Go"}, 0,
                  false},
        InputCase{"SceneChangeWhileAControlIsHeld",
                  [](test::TestEngine& t) {
                      t.press(kGo), step(t);
                      t.engine().requestScene(1), step(t);
                      t.release(), step(t);  // over the new scene's control, which was never pressed
                  },
                  {}, 0, false},
        InputCase{"SceneChangeWhileTheWorldIsHeld",
                  [](test::TestEngine& t) {
                      t.press(kField), step(t);
                      t.engine().requestScene(1), step(t);
                      EXPECT_FALSE(t.engine().pointer().held) << "the new scene never saw the press";
                      // The change dropped the hold, so this lift belongs to no press: no released
                      // flag and no click on the control under it. The one world press expected
                      // was counted in the first scene.
                      t.moveTo(kGo), t.release(), step(t);
                      EXPECT_FALSE(t.engine().pointer().released);
                  },
                  {}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });


// Fingers besides the pointer's: counted while multi-touch is on, never reported while it
// is off, and never taking over the pointer, clicking or pressing the world.
struct FingerCase {
    const char* name;
    bool multiTouch;
    std::function<void(test::TestEngine&)> play;  // a second finger's moves, switches and frames
    std::vector<int> counted;                    // otherFingers after each of play's frames
};

class SecondFinger : public ::testing::TestWithParam<FingerCase> {};

// Pushes a raw finger event, turning the world position into screen coordinates through the
// camera. Fingers are told apart by id, not by place, so a finger's Down, Move and Up must share
// one.
void finger(test::TestEngine& t, PointerPhase phase, Vec2 world, long long id = 7) {
    t.platform().pushFinger({id, phase, t.engine().camera().worldToScreen(world)});
}

TEST_P(SecondFinger, IsCountedOnlyWhileMultiTouchIsOnAndNeverMovesThePointer) {
    InputProbe::clicks.clear();
    InputProbe::worldPresses = 0;
    test::TestEngine t(test::fixtures() / "input");
    ASSERT_TRUE(t.load(0));
    t.engine().setMultiTouch(GetParam().multiTouch);
    t.press(kField);
    t.frames(1);
    // Taken after the frame that handled the press, as the place the pointer must still have once
    // the other fingers have moved about.
    const Vec2 pressedAt = t.engine().pointer().screen;
    std::vector<int> counted;
    // Added after the pointer's own press frame, so the list holds one entry for each frame that
    // play runs and nothing earlier.
    t.engine().addFrameHook([&] { counted.push_back(t.engine().pointer().otherFingers); });
    GetParam().play(t);
    EXPECT_EQ(counted, GetParam().counted);
    EXPECT_TRUE(t.engine().pointer().held) << "the pointer's press goes on";
    EXPECT_EQ(t.engine().pointer().screen, pressedAt) << "the pointer stays where its own finger is";
    EXPECT_EQ(InputProbe::clicks, std::vector<std::string>{}) << "a second finger on a control clicks nothing";
    EXPECT_EQ(InputProbe::worldPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondFinger,
    ::testing::Values(
        FingerCase{"OnTapsAControl",
                   true,
                   [](test::TestEngine& t) {
                       finger(t, PointerPhase::Down, kGo), t.frames(1);
                       // A finger that moves is still down, so the count stays 1 until its Up
                       // brings it to 0.
                       finger(t, PointerPhase::Move, kStill), t.frames(1);
                       finger(t, PointerPhase::Up, kGo), t.frames(1);
                   },
                   {1, 1, 0}},
        FingerCase{"OnTwoFingersAndAStrayLift",
                   true,
                   [](test::TestEngine& t) {
                       finger(t, PointerPhase::Down, kGo, 7), finger(t, PointerPhase::Down, kStill, 8), t.frames(1);
                       // Finger 9 never went down, so its lift must not lower the count. Only
                       // finger 7 leaves, and 2 becomes 1, with finger 8 still down.
                       finger(t, PointerPhase::Up, kGo, 9), finger(t, PointerPhase::Up, kGo, 7), t.frames(1);
                   },
                   {2, 1}},
        FingerCase{"OffTapsAControl",
                   false,
                   [](test::TestEngine& t) {
                       finger(t, PointerPhase::Down, kGo), t.frames(1);
                       finger(t, PointerPhase::Up, kGo), t.frames(1);
                   },
                   {0, 0}},
        FingerCase{"SwitchedOffWhileAFingerIsDown",
                   true,
                   [](test::TestEngine& t) {
                       finger(t, PointerPhase::Down, kGo, 7), t.frames(1);
                       // Switching off stops new fingers from being reported but keeps those
                       // already counted, so finger 7 can still end with its lift. The counts run
                       // 1, 1, 0; had finger 8 been taken in, they would run 1, 2, 1.
                       t.engine().setMultiTouch(false);
                       finger(t, PointerPhase::Down, kStill, 8), t.frames(1);  // a new one is not reported
                       finger(t, PointerPhase::Up, kGo, 7), t.frames(1);       // the one it knew still lifts
                   },
                   {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble
