// A sprite's pivot is the point that sits on its object: a bar with pivot x = 0 keeps
// its left edge still while its width grows.
#include <gtest/gtest.h>

#include "platform/sprite_view.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct PivotCase {
    Vec2 pivot;
    float rotation;
    Vec2 expectedCenter;
};

class SpritePivot : public ::testing::TestWithParam<PivotCase> {};

TEST_P(SpritePivot, DrawnCentreFollowsThePivot) {
    test::TestEngine t;
    SceneObject& bar = t.engine().createObject("Bar");
    bar.setPosition({1, 0, 0});
    bar.setRotation({0, 0, GetParam().rotation});
    SpriteView& view = bar.add<SpriteView>();
    view.sprite = "bar.svg";
    view.setSize({2, 1});
    view.setPivot(GetParam().pivot);
    DrawList drawn = t.engine().buildDrawList();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].center.x, GetParam().expectedCenter.x, 1e-4f);
    EXPECT_NEAR(drawn[0].center.y, GetParam().expectedCenter.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpritePivot,
                         ::testing::Values(PivotCase{{0.5f, 0.5f}, 0, {1, 0}},   // the centre, as before
                                           PivotCase{{0, 0.5f}, 0, {2, 0}},      // left edge on the object
                                           PivotCase{{1, 0}, 0, {0, 0.5f}},      // bottom-right corner
                                           PivotCase{{0, 0.5f}, 90, {1, 1}}));   // turns with the object

TEST(SpritePivot, LeftPivotKeepsTheLeftEdgeWhileGrowing) {
    test::TestEngine t;
    SceneObject& bar = t.engine().createObject("Bar");
    bar.setPosition({-2, 0, 0});
    SpriteView& view = bar.add<SpriteView>();
    view.sprite = "bar.svg";
    view.setPivot({0, 0.5f});
    for (float w : {0.5f, 3.0f, 5.66f}) {
        view.setSize({w, 0.4f});
        DrawItem d = t.engine().buildDrawList().at(0);
        EXPECT_NEAR(d.center.x - d.size.x / 2, -2.0f, 1e-4f) << "width " << w;
    }
}

}  // namespace
}  // namespace thimble
