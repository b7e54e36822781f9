#pragma once
// Shared play of the two cutting scenes: a finger takes the chalk or the scissors and
// steps along a chain of points, one move per frame, as a child would.
#include <string>
#include <vector>

#include "activities/activity_fixture.h"
#include "platform/hit_box.h"

namespace thimble::test {

inline constexpr Vec2 kChalkRest{2.22f, -2.01f};
inline constexpr Vec2 kChalkParked{9.6f, 0.05f};
inline constexpr Vec2 kScissorsReady{2.71f, 1.93f};
inline constexpr Vec2 kScissorsParked{9.6f, 1.77f};

class CuttingTest : public ActivityTest {
protected:
    // Where a finger presses to take a tool: the middle of its HitBox.
    Vec2 grip(const std::string& tool) { return object(tool).get<HitBox>()->bounds().center(); }
    bool open(const ObjRef& point) { return point->get<HitBox>()->enabled; }
    static SceneObject& lineOf(const ObjRef& point) { return *point->parent()->child(0); }

    void take(const std::string& tool) {
        game.press(grip(tool));
        game.frames(1);
    }
    void stepTo(Vec2 at) {
        game.moveTo(at);
        game.frames(1);
    }
    void lift(float settle = 0.2f) {
        game.release();
        game.frames(1);
        game.seconds(settle);
    }
    // Takes the tool and visits the points from..to-1, one step each; the finger stays down.
    void walk(const std::string& tool, const std::vector<ObjRef>& points, size_t from, size_t to) {
        take(tool);
        for (size_t k = from; k < to; ++k) stepTo(points[k]->position().xy());
    }
    void markAll(const std::vector<ObjRef>& points) { walk("Chalk", points, 0, points.size()); }
    // Marks the whole line, waits for the tool swap, and leaves the scissors ready.
    void markAndSwap(const std::vector<ObjRef>& points) {
        markAll(points);
        lift(2.1f);
        ASSERT_TRUE(hitBoxOn("Ciszer")) << "the scissors are ready";
    }
    float turnOf(const std::string& path) { return object(path).rotation().z; }
    int stepCelebrations() {
        int n = 0;
        for (int r = 2; r < 8; ++r) n += plays("task_" + std::to_string(r) + ".ogg");
        return n;
    }
};

inline void expectTurn(float got, float want) { EXPECT_NEAR(wrapDegrees(got - want), 0, 1e-3f) << got << " vs " << want; }

}  // namespace thimble::test
