// The frame's order as the game sees it: a scene is started before it is first drawn, and
// frame hooks may add and remove hooks while they run.
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "app/direct_start.h"
#include "frame/game_manager.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// Each drawn item's tint, keyed by its object, picture and how many of that pair came before it.
std::map<std::string, Rgba> tintsOf(const DrawList& frame) {
    std::map<std::string, Rgba> out;
    std::map<std::string, int> seen;
    for (const DrawItem& item : frame) {
        std::string key = item.object + "|" + item.image + "|" + item.text;
        out[key + "#" + std::to_string(seen[key]++)] = item.tint;
    }
    return out;
}

bool near(Rgba a, Rgba b) {
    // A tween moves a colour a little from one frame to the next; a flash jumps.
    constexpr float kStep = 0.1f;
    return std::abs(a.r - b.r) < kStep && std::abs(a.g - b.g) < kStep && std::abs(a.b - b.b) < kStep &&
           std::abs(a.a - b.a) < kStep;
}

// Every scene of the game, entered by a scene change as in play, draws its first frame in
// the colours it has in its second: whatever start() tints is never shown untinted first.
TEST(EngineFrame, NoSceneFlashesItsAuthoredTintsInItsFirstFrame) {
    for (int road : {0, 1}) {
        for (int scene = 0; scene < 12; ++scene) {
            SCOPED_TRACE("scene " + std::to_string(scene) + ", road " + std::to_string(road));
            resetSharedState();
            GameController::mapScene_Id = road;
            GameManager::cloth_Id = 2;
            TestEngine game;
            prepareDirectStart(game.engine(), scene);
            if (GameManager* gm = GameManager::Instance()) {
                gm->body_color = {1.0f, 0.44f, 0.38f, 1};
                gm->skirt_color = {0.18f, 0.77f, 0.71f, 1};
            }
            ASSERT_TRUE(game.engine().requestScene(scene));
            game.frames(1);
            ASSERT_EQ(game.engine().activeScene(), scene);
            std::map<std::string, Rgba> first = tintsOf(game.renderer().last());
            game.frames(1);
            std::map<std::string, Rgba> second = tintsOf(game.renderer().last());
            for (const auto& [key, tint] : first) {
                auto later = second.find(key);
                if (later == second.end()) continue;  // hidden by the scene's own first update
                EXPECT_TRUE(near(tint, later->second))
                    << key << " drawn " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a << " then "
                    << later->second.r << "," << later->second.g << "," << later->second.b << "," << later->second.a;
            }
        }
    }
}

// Hooks that add, remove or remove themselves while the hooks run.
TEST(EngineFrame, FrameHooksMayBeAddedAndRemovedWhileTheyRun) {
    TestEngine game(fixtures() / "engine");
    Engine& e = game.engine();
    std::string calls;
    FrameHookId late{}, second{};
    bool added = false;
    FrameHookId first = e.addFrameHook([&] {
        calls += 'a';
        if (!added) {
            added = true;
            // Enough hooks that the list must grow while this one runs.
            for (int i = 0; i < 32; ++i) late = e.addFrameHook([&calls] { calls += 'n'; });
            e.removeFrameHook(second);  // later in this frame: it no longer runs
        }
    });
    second = e.addFrameHook([&] { calls += 'b'; });
    FrameHookId once{};
    once = e.addFrameHook([&] {
        calls += 'o';
        e.removeFrameHook(once);
    });
    game.frames(1);
    EXPECT_EQ(calls, "ao") << "the new hooks wait for the next frame; the removed one is passed over";
    calls.clear();
    e.removeFrameHook(first);
    e.removeFrameHook(late);
    game.frames(1);
    EXPECT_EQ(calls, std::string(31, 'n'));
}

}  // namespace
}  // namespace thimble::test
