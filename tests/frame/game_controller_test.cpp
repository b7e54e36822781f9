// The selection shortcut: stores its mark, aims the loading screen at the catalogue and
// loads the given scene at once.
#include <gtest/gtest.h>

#include "frame_fixture.h"

namespace thimble::test {
namespace {

using GameControllerTest = FrameTest;

TEST_F(GameControllerTest, SceneLoadMarksTheSelectionAndLoadsDirectly) {
    ASSERT_TRUE(game().load(kMenu));
    GameController::SceneLoad(kStage);
    EXPECT_EQ(engine().settings().GetInt("SELECTION1"), 1);
    EXPECT_EQ(LoadingScene::sceneIndex, 2);
    game().frames(1);
    EXPECT_EQ(engine().activeScene(), kStage);
}

}  // namespace
}  // namespace thimble::test
