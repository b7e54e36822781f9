// The idle hint beyond a touch (which the playthrough scripts cover in every scene): the
// back key and the settings popup hide the hand as a touch does, and while the popup is
// open the hand never comes.
#include "frame/idle_hint.h"

#include <gtest/gtest.h>

#include "app/direct_start.h"
#include "frame/game_manager.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

constexpr int kIroning = 4;

class IdleHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        prepareDirectStart(game.engine(), kIroning);
        ASSERT_TRUE(game.load(kIroning));
        game.frames(1);
    }
    bool handShown() { return GameManager::Instance()->indicator->activeSelf(); }
    TestEngine game;
};

TEST_F(IdleHintTest, TheBackKeyAndTheSettingsPopupHideTheHand) {
    for (bool back : {true, false}) {
        SetUp();
        game.seconds(IdleHint::kIdleSeconds + 0.2f);
        ASSERT_TRUE(handShown());
        if (back) game.back();
        else GameManager::is_Setting = true;
        game.frames(1);
        EXPECT_FALSE(handShown()) << (back ? "back key" : "settings");
    }
}

TEST_F(IdleHintTest, NoHandComesWhileTheSettingsPopupIsOpen) {
    GameManager::is_Setting = true;
    game.seconds(2 * IdleHint::kIdleSeconds);
    EXPECT_FALSE(handShown());
    GameManager::is_Setting = false;
    game.seconds(IdleHint::kIdleSeconds + 0.2f);
    EXPECT_TRUE(handShown());
}

}  // namespace
}  // namespace thimble::test
