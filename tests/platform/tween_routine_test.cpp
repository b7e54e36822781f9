// Tweens and timed routines against the 60 Hz headless clock.
#include <gtest/gtest.h>

#include "platform/sprite_view.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Each test loads scene 0 of the engine fixtures and takes its Box, which starts at (2, 1, 0). One
// frame is a sixtieth of a second.
class TimeTest : public ::testing::Test {
protected:
    test::TestEngine t{test::fixtures() / "engine"};
    SceneObject* box = nullptr;
    void SetUp() override {
        ASSERT_TRUE(t.load(0));
        box = t.find("Box");
    }
};

TEST_F(TimeTest, MoveReachesTargetAtItsDurationThenCompletes) {
    int done = 0;
    // Half a second is 30 frames, so after 15 of them x has gone from 2 to 1. The 16 that follow
    // pass the end by one frame, which leaves room for rounding in the summed time.
    t.engine().tweens().move(*box, {0, 0, 0}, 0.5f).linear().onComplete([&] { ++done; });
    t.frames(15);  // a quarter second: half way, linearly
    EXPECT_NEAR(box->position().x, 1.0f, 0.05f);
    EXPECT_EQ(done, 0);
    t.frames(16);
    EXPECT_TRUE(nearlyEqual(box->position(), {0, 0, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(TimeTest, DefaultEaseIsAheadOfLinearAndSnappingGivesWholeUnits) {
    SceneObject& a = t.engine().createObject("A");
    SceneObject& b = t.engine().createObject("B");
    t.engine().tweens().move(a, {10, 0, 0}, 1);
    t.engine().tweens().move(b, {10, 0, 0}, 1).snap();
    // 20 of 60 frames are a third of the time, where a linear move would stand at 10 / 3.
    t.frames(20);
    EXPECT_GT(a.position().x, 10.0f / 3);
    EXPECT_EQ(b.position().x, std::round(b.position().x));
}

// From 170 to -170 the short way is 20 degrees across 180, so half way the angle is 180. The long
// way would be at 0 then. fabs accepts 180 and -180 alike, as both are the same direction.
TEST_F(TimeTest, RotateTakesTheShortestWay) {
    box->setRotation({0, 0, 170});
    t.engine().tweens().rotate(*box, {0, 0, -170}, 1).linear();
    t.frames(30);
    EXPECT_NEAR(std::fabs(box->rotation().z), 180, 0.5f);
}

// The completion must not run, since it could touch the object that is gone; the tween also has to
// leave the running list.
TEST_F(TimeTest, TweenOfDestroyedObjectEndsSilently) {
    bool done = false;
    t.engine().tweens().scale(*box, {3, 3, 3}, 0.2f).onComplete([&] { done = true; });
    t.engine().destroy(*box);
    t.frames(30);
    EXPECT_FALSE(done);
    EXPECT_EQ(t.engine().tweens().running(), 0u);
}

TEST_F(TimeTest, ZeroTimeScalePausesTweensButNotRealWaits) {
    t.engine().time().timeScale = 0;
    t.engine().tweens().move(*box, {0, 0, 0}, 0.1f);
    // The tween needs only 6 frames, so 30 would finish it if the pause did not hold.
    t.frames(30);
    EXPECT_TRUE(nearlyEqual(box->position(), {2, 1, 0}));
    t.engine().time().timeScale = 1;
    t.frames(10);
    EXPECT_TRUE(nearlyEqual(box->position(), {0, 0, 0}));
}

struct Steps {
    std::vector<std::string> seen;
};

// The routine keeps the bare pointer across its waits, so the Steps must outlive it.
Routine scaledThenReal(Steps* s) {
    s->seen.push_back("start");
    co_await Wait(0.5f);
    s->seen.push_back("scaled");
    co_await WaitReal(0.5f);
    s->seen.push_back("real");
}

TEST_F(TimeTest, RoutinesWaitScaledOrRealSecondsAndEndWithTheirOwner) {
    Steps s;
    t.engine().routines().start(*box, scaledThenReal(&s));
    EXPECT_EQ(s.seen.size(), 1u);  // runs at once up to its first wait
    t.engine().time().timeScale = 0;
    // Twice the frames the half-second wait needs, so only the zero time scale can be holding it.
    t.frames(60);
    EXPECT_EQ(s.seen.size(), 1u);  // scaled wait paused
    t.engine().time().timeScale = 1;
    t.frames(31);
    ASSERT_EQ(s.seen.size(), 2u);
    t.engine().time().timeScale = 0;
    t.frames(31);  // a real-time wait goes on while paused
    EXPECT_EQ(s.seen.size(), 3u);

    Steps gone;
    t.engine().routines().start(*box, scaledThenReal(&gone));
    // The routine is still in its first wait, so "start" stays its only entry although 120 frames
    // would cover both waits.
    t.engine().destroy(*box);
    t.engine().time().timeScale = 1;
    t.frames(120);
    EXPECT_EQ(gone.seen.size(), 1u);
    EXPECT_EQ(t.engine().routines().running(), 0u);
}

// Each pushed number is the frame in which the routine resumed after a tween, to be compared with
// the frame of a plain completion.
Routine moveTwice(SceneObject* obj, std::vector<long long>* ends) {
    Tweens& tweens = engine().tweens();
    co_await TweenDone(tweens.move(*obj, {0, 0, 0}, 0.5f).linear());
    ends->push_back(engine().time().frameCount);
    co_await TweenDone(tweens.move(*obj, {1, 0, 0}, 0.25f).linear());
    ends->push_back(engine().time().frameCount);
}

// Waiting on a tween keeps the frames a chain of completions would have.
TEST_F(TimeTest, RoutineWaitingOnTweensKeepsTheFramesOfACompletionChain) {
    SceneObject* other = t.find("Parent");
    // From the same start both objects must match in every frame. If the routine resumed a frame
    // late, its second move would lag behind the one started inside the completion.
    other->setPosition(box->position());
    std::vector<long long> chained, awaited;
    Tweens& tweens = t.engine().tweens();
    tweens.move(*other, {0, 0, 0}, 0.5f).linear().onComplete([&] {
        chained.push_back(t.engine().time().frameCount);
        tweens.move(*other, {1, 0, 0}, 0.25f).linear().onComplete([&] {
            chained.push_back(t.engine().time().frameCount);
        });
    });
    t.engine().routines().start(*box, moveTwice(box, &awaited));
    // The two moves take 0.75 seconds, 45 frames, and 5 more leave a margin.
    for (int i = 0; i < 50; ++i) {
        t.frames(1);
        ASSERT_TRUE(nearlyEqual(box->position(), other->position())) << "frame " << i;
    }
    ASSERT_EQ(chained.size(), 2u);
    EXPECT_EQ(awaited, chained);
    EXPECT_TRUE(nearlyEqual(box->position(), {1, 0, 0}));
    EXPECT_EQ(t.engine().routines().running(), 0u);
}

// The owner goes while the tween's own object stays: the completion must not resume a freed routine.
TEST_F(TimeTest, RoutineWaitingOnATweenEndsWithItsOwner) {
    SceneObject* owner = t.find("Parent");
    std::vector<long long> ends;
    // Parent owns the routine while the tween moves Box, so the two can end apart.
    t.engine().routines().start(*owner, moveTwice(box, &ends));
    t.frames(5);
    t.engine().destroy(*owner);
    // Runs well past the 30 frames of the first move, so its completion does come while nobody
    // waits for it any more.
    t.frames(60);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(t.engine().routines().running(), 0u);
    EXPECT_TRUE(nearlyEqual(box->position(), {0, 0, 0}));  // the tween itself runs on
}

}  // namespace
}  // namespace thimble
