// Hits along a path: the geometry, then chalk, scissors and stitches played by fast swipes at
// 10 frames a second, which must finish in as many swipes as at 60.
#include "frame/swept_box.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "platform/hit_box.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

TEST(SweptBox, AMoverTouchesWhatItPassesOver) {
    const Box target{{1, -0.2f}, {1.4f, 0.2f}};
    struct Case {
        Vec2 a, b;
        std::optional<float> enter;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, 0.2f},            // straight through: touches at 0.8 of 4 units, less its half-size
        {{4, 0}, {0, 0}, 0.6f},            // the other way
        {{0, 1}, {4, 1}, std::nullopt},    // passes above
        {{1.2f, 0}, {1.2f, 0}, 0.0f},      // resting on it
        {{0, -2}, {2.4f, 2}, 0.4f},        // across, corner to corner
        {{0, 0}, {0.7f, 0}, std::nullopt}, // stops short
    };
    for (const Case& c : cases) {
        std::optional<SweptSpan> span = sweptHit(c.a, c.b, {0.2f, 0.2f}, target);
        ASSERT_EQ(span.has_value(), c.enter.has_value()) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        if (span) {
            EXPECT_NEAR(span->enter, *c.enter, 1e-4f);
        }
    }
}

TEST(SweptBox, AWalkTakesEachTargetItPassesButOnlyOneItRestsOnWithAnother) {
    // Three windows a unit apart, each opening when the one before is taken.
    auto run = [](std::vector<Vec2> path, Vec2 half) {
        std::vector<size_t> taken;
        auto open = [&taken] {
            std::vector<std::optional<Box>> boxes(3);
            if (taken.size() < 3) boxes[taken.size()] = Box{{float(taken.size()) - 0.1f, -0.1f}, {float(taken.size()) + 0.1f, 0.1f}};
            return boxes;
        };
        sweepPath(path, half, open, [&taken](size_t k) {
            taken.push_back(k);
            return true;
        });
        return taken.size();
    };
    EXPECT_EQ(run({{-1, 0}, {3, 0}}, {0.1f, 0.1f}), 3u) << "one swipe over all three";
    EXPECT_EQ(run({{-1, 0}, {1, 0}}, {0.1f, 0.1f}), 2u) << "a swipe that ends on the second";
    EXPECT_EQ(run({{-1, 0}, {0.5f, 0}}, {0.6f, 0.1f}), 1u) << "a wide mover ending on two takes the first only";
    EXPECT_EQ(run({{-1, 1}, {0, 0.05f}, {2, 0.05f}}, {0.1f, 0.1f}), 3u) << "along a bent path";
}

TEST(SweptBox, TheNearestPlaceOnAStretchOfLine) {
    const std::vector<Vec2> line{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::optional<LinePlace> p = nearestOnLine(line, 0, 2, {1, 0.5f});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->along, 0.5f, 1e-4f);
    EXPECT_NEAR(p->distance, 0.5f, 1e-4f);
    p = nearestOnLine(line, 1, 3, {0.2f, 1.9f});  // the first segment is outside the stretch
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->along, 2.9f, 1e-4f);
    EXPECT_FALSE(nearestOnLine(line, 3, 5, {0, 0}));
}

// A fast swipe at a given frame rate: press on `grip`, run through `path` in `seconds`, lift.
class SweepPlayTest : public ::testing::Test {
public:
    void startIn(int scene, int road) {
        resetSharedState();
        engine = std::make_unique<TestEngine>();
        GameController::mapScene_Id = road;
        prepareDirectStart(game().engine(), scene);
        ASSERT_TRUE(game().load(scene));
        game().frames(1);
    }
    TestEngine& game() { return *engine; }
    SceneObject& object(const std::string& path) { return present(game().find(path), path); }
    Vec2 at(const std::string& path) { return object(path).position().xy(); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    bool hitBoxOn(const std::string& path) { return present(object(path).get<HitBox>(), path).enabled; }
    void frame(float dt) {
        game().platform().setNextFrameSeconds(dt);
        game().frames(1);
    }
    static Vec2 along(const std::vector<Vec2>& path, float u) {
        float total = 0;
        for (size_t i = 1; i < path.size(); ++i) total += distance(path[i - 1], path[i]);
        float left = u * total;
        for (size_t i = 1; i < path.size(); ++i) {
            float leg = distance(path[i - 1], path[i]);
            if (left <= leg && leg > 0) return path[i - 1] + (path[i] - path[i - 1]) * (left / leg);
            left -= leg;
        }
        return path.back();
    }
    // The pointer from `from` through `path` in `seconds`, one move a frame, the last on the end.
    void run(Vec2 from, std::vector<Vec2> path, float seconds, float fps) {
        path.insert(path.begin(), from);
        int steps = std::max(1, int(seconds * fps + 0.5f));
        for (int i = 1; i <= steps; ++i) {
            game().moveTo(along(path, float(i) / float(steps)));
            frame(1.0f / fps);
        }
    }
    // How many swipes finish the task, at most `most` (then most + 1): take the tool, carry it
    // to the start in half a second, swipe along `path` in `seconds`, lift.
    int sweepsToFinish(float fps, const std::string& grip, const std::vector<Vec2>& path, float seconds,
                       const std::function<bool()>& done, int most = 6) {
        for (int n = 1; n <= most; ++n) {
            Vec2 start = object(grip).get<HitBox>()->bounds().center();
            game().press(start);
            frame(1.0f / fps);
            run(start, {path.front()}, 0.5f, fps);
            run(path.front(), path, seconds, fps);
            game().release();
            frame(1.0f / fps);
            if (done()) return n;
            game().seconds(0.3f);
        }
        return most + 1;
    }
    std::vector<Vec2> centres(const std::vector<ObjRef>& points) {
        std::vector<Vec2> at;
        for (const ObjRef& p : points) at.push_back(p->get<HitBox>()->bounds().center());
        return at;
    }
    std::unique_ptr<TestEngine> engine;
    // The finger's way for a piece whose stitch points must pass the needle in turn.
    std::vector<Vec2> seamWay(const std::string& piece, int stitches) {
        Vec2 origin = at(piece), needle = object("Machine/Needle").get<HitBox>()->bounds().center();
        std::vector<Vec2> way;
        for (int c = 0; c < stitches; ++c)
            way.push_back(needle - (object(piece + "/Seam" + std::to_string(c) + "/Point").get<HitBox>()->bounds().center() - origin));
        Vec2 lead = way.back() - way.front();
        lead = lead * (0.4f / distance(way.back(), way.front()));
        way.insert(way.begin(), way.front() - lead);
        way.push_back(way.back() + lead);
        way.insert(way.begin(), at(piece));
        return way;
    }
};

TEST_F(SweepPlayTest, TenFramesASecondFinishesInAsManySwipesAsSixty) {
    struct Case {
        const char* name;
        int scene, road;
        std::function<int(SweepPlayTest&, float fps)> play;
    };
    auto cutting = [](const char* chainParent, int count, bool scissors) {
        return [=](SweepPlayTest& t, float fps) {
            std::vector<ObjRef> chain;
            for (int k = 0; k < count; ++k)
                chain.push_back(ObjRef(t.object(std::string(chainParent) + "/Holder" + std::to_string(k) + "/Point")));
            std::vector<Vec2> line = t.centres(chain);
            auto chalkGone = [&t] { return !t.hitBoxOn("Chalk"); };
            if (!scissors) return t.sweepsToFinish(fps, "Chalk", line, 1.5f, chalkGone);
            if (t.sweepsToFinish(60, "Chalk", line, 1.5f, chalkGone) != 1) return -1;
            t.game().seconds(2.2f);
            return t.sweepsToFinish(fps, "Ciszer", line, 1.5f, [&t] { return t.shown("Canvas/Next"); });
        };
    };
    auto stitching = [](const char* piece, int stitches) {
        return [=](SweepPlayTest& t, float fps) {
            return t.sweepsToFinish(fps, piece, t.seamWay(piece, stitches), 0.6f, [&t] { return t.shown("Canvas/Next"); });
        };
    };
    const Case cases[] = {
        {"maxi chalk", 6, 0, cutting("screen1/Cloth", 15, false)},
        {"maxi scissors", 6, 0, cutting("screen1/Cloth", 15, true)},
        {"saree chalk", 9, 1, cutting("Saree/Cloth", 18, false)},
        {"saree scissors", 9, 1, cutting("Saree/Cloth", 18, true)},
        {"maxi bodice", 7, 0, stitching("Screen1/BodyCloth", 5)},
        {"saree body", 10, 1, stitching("Screen1/Body", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int at60 = 0;
        for (float fps : {60.0f, 10.0f}) {
            startIn(c.scene, c.road);
            if (c.scene == 10) game().engine().setNetworkOverride(0);  // no rate-us popup over the machine
            int sweeps = c.play(*this, fps);
            if (fps == 60) at60 = sweeps;
            else EXPECT_EQ(sweeps, at60) << "at 10 frames a second";
        }
        EXPECT_EQ(at60, 1) << "one fast swipe does it at 60";
    }
}

}  // namespace
}  // namespace thimble::test
