/*
 * Gives activity tests an engine, a start routine and short queries by object path. A test calls
 * startIn first, since the queries look into the loaded scene; it may call it again to start over
 * with the same engine. The free functions compare positions and colours part by part, so a
 * failure names the component that differs.
 */
#pragma once
// Shared set-up of the activity tests: the game started directly in one activity scene,
// with the run's shared state reset and known dress colours.
#include <gtest/gtest.h>

#include "ads/ads_script.h"
#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/animation_player.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {

inline constexpr Rgba kBodyColour{1.0f, 0.44f, 0.38f, 1};
inline constexpr Rgba kSkirtColour{0.18f, 0.77f, 0.71f, 1};

class ActivityTest : public ::testing::Test {
protected:
    // Starts `scene` on the given road (0 maxi, 1 saree) and runs its first frame.
    void startIn(int scene, int road = 0) {
        // The order matters: the reset comes before the road is set, or it could undo it, and the
        // manager is fetched only after the direct start has been prepared.
        resetSharedState();
        GameController::mapScene_Id = road;
        prepareDirectStart(game.engine(), scene);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // Set before the load, so that the scene already finds these colours when it starts.
        gm->body_color = kBodyColour;
        gm->skirt_color = kSkirtColour;
        ASSERT_TRUE(game.load(scene));
        game.frames(1);
    }

    SceneObject& object(const std::string& path) {
        return present(game.find(path), path);
    }
    Vec2 at(const std::string& path) { return object(path).position().xy(); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // Reads only the component's own flag; whether the object is shown is a separate question.
    bool hitBoxOn(const std::string& path) { return present(object(path).get<HitBox>(), path + " HitBox").enabled; }
    bool animating(const std::string& path) { return present(object(path).get<AnimationPlayer>(), path + " AnimationPlayer").enabled; }
    SpriteView& spriteAt(const std::string& path) { return present(object(path).get<SpriteView>(), path + " SpriteView"); }
    int plays(const std::string& clip) const { return game.playedCount(clip); }

    TestEngine game;
};

inline void expectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}
inline void expectColour(Rgba got, Rgba want) {
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

}  // namespace thimble::test
