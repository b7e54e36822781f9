// Pointer ownership between the UI and the world, clicks, and what a frame draws.
#include <gtest/gtest.h>

#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

class InputTest : public ::testing::Test {
protected:
    test::TestEngine t{test::fixtures() / "engine"};
    void SetUp() override { ASSERT_TRUE(t.load(0)); }
};

TEST_F(InputTest, ClickOnControlRunsItsBindingAndHidesThePressFromTheWorld) {
    Vec2 button = t.find("Canvas/Show")->position().xy();
    t.press(button);
    t.frames(1);
    EXPECT_FALSE(t.engine().pointer().pressed);
    EXPECT_FALSE(t.engine().pointer().held);
    t.release();
    t.frames(1);
    EXPECT_FALSE(t.engine().pointer().released);
    EXPECT_TRUE(t.find("Parent/Child")->activeSelf());
}

TEST_F(InputTest, WorldPressStaysTheWorldsWhereverTheFingerGoes) {
    t.press({-2, 0});
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().pressed);
    EXPECT_TRUE(t.engine().pointer().held);
    t.moveTo(t.find("Canvas/Show")->position().xy());
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().held);
    t.release();
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().released);
    EXPECT_FALSE(t.engine().pointer().held);
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());  // the world's release clicks nothing
}

TEST_F(InputTest, ReleaseOffTheControlDoesNotClick) {
    t.press(t.find("Canvas/Show")->position().xy());
    t.frames(1);
    t.moveTo({0, 0});
    t.release();
    t.frames(1);
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());
}

TEST_F(InputTest, PressAndReleaseInOneFrame) {
    t.press({-2, 0});
    t.release();
    t.frames(1);
    EXPECT_TRUE(t.engine().pointer().pressed);
    EXPECT_TRUE(t.engine().pointer().released);
    EXPECT_FALSE(t.engine().pointer().held);
}

TEST_F(InputTest, FrameDrawsMoldAboveDefaultAndUiOnTop) {
    t.frames(1);
    const DrawList& d = t.renderer().last();
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < d.size(); ++i)
            if (d[i].object == name) return int(i);
        return -1;
    };
    EXPECT_EQ(at("Child"), -1);  // hidden
    EXPECT_LT(at("Parent"), at("Box"));
    EXPECT_LT(at("Box"), at("Show"));
    EXPECT_LT(at("Show"), at("Label"));
    EXPECT_TRUE(d[size_t(at("Label"))].ui);
    EXPECT_EQ(d[size_t(at("Box"))].layer, "Mold");
    EXPECT_NEAR(d[size_t(at("Box"))].rotation, 30, 1e-4);
}

}  // namespace
}  // namespace thimble
