// Every scene fills every screen from 4:3 to 21:9: the lowest picture drawn, its backdrop,
// covers the whole view, so no bar and no bare background shows at the sides or the top.
#include <gtest/gtest.h>

#include <string>

#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "menus/menu_fixture.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// From narrowest to widest, the width over the height is 1.33, 1.5, 1.78, 2.17 and 2.33.
const Vec2 kShapes[] = {{1200, 900}, {1200, 800}, {1600, 900}, {1950, 900}, {2100, 900}};

class ScreenShapes : public ::testing::TestWithParam<int> {};

TEST_P(ScreenShapes, TheBackdropCoversTheWholeScreen) {
    const int scene = GetParam();
    for (int road : {0, 1}) {
        freshRun();
        // The road is a static that carries over from one engine to the next, so it is set anew
        // each round, before the scene loads.
        GameController::mapScene_Id = road;
        TestEngine game;
        prepareDirectStart(game.engine(), scene);
        ASSERT_TRUE(game.load(scene));
        game.seconds(1.0f);
        for (Vec2 shape : kShapes) {
            SCOPED_TRACE("road " + std::to_string(road) + ", " + std::to_string(int(shape.x)) + " x " +
                         std::to_string(int(shape.y)));
            // The same running game is reshaped each time, so the backdrop must follow a change of
            // size. The frame after it is needed because lastFrame would otherwise still hold the
            // list drawn for the former shape.
            game.renderer().resize(shape);
            game.frames(1);
            const DrawList& frame = game.engine().lastFrame();
            ASSERT_FALSE(frame.empty());
            const DrawItem& back = frame.front();
            Box view = game.engine().camera().view();
            Vec2 half{back.size.x / 2, back.size.y / 2};
            EXPECT_EQ(back.kind, DrawItem::Kind::Sprite) << back.object;
            // The edge checks below take centre plus or minus half the size, which gives the true
            // edges only for an unturned picture. One 18 wide centred on 0 reaches from -9 to 9
            // and covers a view from -8.75 to 8.75.
            EXPECT_EQ(back.rotation, 0.0f) << back.object;
            EXPECT_LE(back.center.x - half.x, view.min.x) << back.object << " (" << back.image << ") leaves the left edge bare";
            EXPECT_GE(back.center.x + half.x, view.max.x) << back.object << " (" << back.image << ") leaves the right edge bare";
            EXPECT_LE(back.center.y - half.y, view.min.y) << back.object << " (" << back.image << ") leaves the bottom bare";
            EXPECT_GE(back.center.y + half.y, view.max.y) << back.object << " (" << back.image << ") leaves the top bare";
        }
    }
}

// The end of Range is left out, so this runs scenes 0 to 11. A further scene needs a higher end.
INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenShapes, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
}  // namespace thimble::test
