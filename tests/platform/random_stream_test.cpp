// Random draws that mean the same everywhere: a fixed sequence per seed whatever the
// standard library, the game's draws apart from the effects' draws.
#include <climits>
#include <gtest/gtest.h>
#include <vector>

#include "app/direct_start.h"
#include "frame/game_manager.h"
#include "platform/particle_effect.h"
#include "platform/random_stream.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// The sequence is part of what a replay means: a change here changes every recorded game.
TEST(RandomStream, GivesTheSameSequenceForASeedOnEveryLibrary) {
    RandomStream game(1, 1);
    std::vector<int> ints;
    for (int i = 0; i < 12; ++i) ints.push_back(game.range(0, 10));
    EXPECT_EQ(ints, (std::vector<int>{9, 4, 5, 7, 8, 7, 6, 9, 4, 3, 9, 7}));
    RandomStream effects(1, 2);
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(effects.uniform(-1, 1));
    EXPECT_EQ(floats, (std::vector<float>{-0.879946351f, -0.282491446f, 0.392798185f, -0.0928784609f}));
}

TEST(RandomStream, StaysInsideEveryRange) {
    struct Range { int min, max; };
    RandomStream r(7, 1);
    for (Range c : {Range{0, 1}, Range{2, 8}, Range{-5, 5}, Range{INT_MIN, INT_MAX}, Range{INT_MAX - 1, INT_MAX}}) {
        for (int i = 0; i < 200; ++i) {
            int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    EXPECT_EQ(r.range(3, 3), 3) << "an empty range gives its start";
    EXPECT_EQ(r.range(3, -4), 3);
    for (int i = 0; i < 200; ++i) {
        float f = r.uniform(2, 4);
        ASSERT_GE(f, 2);
        ASSERT_LT(f, 4);
    }
}

// The sounds a run of celebrations plays, with every sparkle as authored or made much busier.
std::vector<std::string> celebrationSounds(int sparkleBoost) {
    resetSharedState();
    TestEngine game;
    prepareDirectStart(game.engine(), 4);
    EXPECT_TRUE(game.load(4));
    for (ParticleEffect* fx : game.engine().findObjectsOfType<ParticleEffect>(true)) {
        fx->burst *= sparkleBoost;
        fx->rate *= float(sparkleBoost);
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        ADD_FAILURE() << "no game manager";
        return {};
    }
    for (int i = 0; i < 12; ++i) {
        gm->SoundPartilce(true, {0, 0});
        game.frames(20);
    }
    std::vector<std::string> clips;
    for (const PlayedSound& s : game.audio().played()) clips.push_back(s.clip);
    return clips;
}

TEST(RandomStream, AChangedSparkleNeverChangesWhichSoundPlays) {
    std::vector<std::string> authored = celebrationSounds(1);
    ASSERT_FALSE(authored.empty());
    EXPECT_EQ(celebrationSounds(5), authored);
}

}  // namespace
}  // namespace thimble::test
