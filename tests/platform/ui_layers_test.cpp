// A press goes to what is drawn on top: a picture that catches touches shields the
// controls below it, and a picture on a control hands the press to its control.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct LayerCase {
    const char* what;
    bool shadeCatches;
    Vec2 at;
    bool clicks;
};

TEST(UiLayersTest, TheTopmostCatcherTakesThePress) {
    const LayerCase cases[] = {
        {"bare control", false, {-0.5f, -0.5f}, true},
        {"picture on the control", false, {0.4f, 0.4f}, true},
        {"shade above that catches", true, {-0.5f, -0.5f}, false},
        {"shade above over the picture", true, {0.4f, 0.4f}, false},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine t{test::fixtures() / "ui_layers"};
        ASSERT_TRUE(t.load(0));
        t.find("Popup/Shade")->get<UiImage>()->catchTouches = c.shadeCatches;
        t.tap(c.at);
        EXPECT_EQ(t.find("Flag")->activeSelf(), c.clicks);
        EXPECT_FALSE(t.engine().pointer().released);  // the world never sees a press the UI caught
    }
}

}  // namespace
}  // namespace thimble
