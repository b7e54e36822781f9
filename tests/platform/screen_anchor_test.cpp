// Anchored objects keep their distance to their corner or edge of the real screen, whatever
// its shape and however often it changes; a fill covers the whole screen.
#include <gtest/gtest.h>

#include "platform/screen_anchor.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct AnchorCase {
    const char* anchor;
    Vec2 authored;      // where it sits in the 11.25 x 7.5 play area
    Vec2 at21by9;       // on a 1750 x 750 screen (17.5 x 7.5 units)
    Vec2 at4by3;        // on a 1200 x 900 screen (11.25 x 8.4375 units)
};

TEST(ScreenAnchor, FollowsItsCornerOfTheScreen) {
    const float dx = (17.5f - 11.25f) / 2, dy = (8.4375f - 7.5f) / 2;
    const AnchorCase cases[] = {
        {"top-right", {4.875f, 3.0f}, {4.875f + dx, 3.0f}, {4.875f, 3.0f + dy}},
        {"top-left", {-5, 3}, {-5 - dx, 3}, {-5, 3 + dy}},
        {"top", {0, 3.4f}, {0, 3.4f}, {0, 3.4f + dy}},
        {"bottom-right", {4.75f, -2.95f}, {4.75f + dx, -2.95f}, {4.75f, -2.95f - dy}},
        {"bottom-left", {-4, -3}, {-4 - dx, -3}, {-4, -3 - dy}},
        {"bottom", {1, -3}, {1, -3}, {1, -3 - dy}},
        {"left", {-5, 1}, {-5 - dx, 1}, {-5, 1}},
        {"right", {5, -1}, {5 + dx, -1}, {5, -1}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.anchor);
        test::TestEngine t;
        // Under a moved, scaled parent, as the settings gear hangs under its corner.
        SceneObject& parent = t.engine().createObject("Canvas");
        parent.setLocalPosition({0.5f, -0.25f, 0});
        parent.setLocalScale({0.01f, 0.01f, 1});
        SceneObject& o = t.engine().createObject("Control", &parent);
        o.setPosition({c.authored.x, c.authored.y, 0});
        o.add<ScreenAnchor>().anchor = c.anchor;
        auto at = [&] { return o.position().xy(); };
        t.frames(1);
        EXPECT_TRUE(nearlyEqual(Vec3(at()), Vec3(c.authored))) << "3:2 leaves it where it was authored";
        t.renderer().resize({1750, 750});
        t.frames(1);
        EXPECT_TRUE(nearlyEqual(Vec3(at()), Vec3(c.at21by9))) << at().x << ", " << at().y;
        t.renderer().resize({1200, 900});
        t.frames(1);
        EXPECT_TRUE(nearlyEqual(Vec3(at()), Vec3(c.at4by3))) << at().x << ", " << at().y;
        t.renderer().resize({1200, 800});
        t.frames(1);
        EXPECT_TRUE(nearlyEqual(Vec3(at()), Vec3(c.authored))) << "back to 3:2, back where it was";
    }
}

// A shade or a fader covers the screen at any shape; beyond 21:9 the letterbox bars do the rest.
TEST(ScreenAnchor, FillStretchesTheObjectsPictureOverTheScreen) {
    test::TestEngine t;
    SceneObject& shade = t.engine().createObject("Shade");
    auto& img = shade.add<UiImage>();
    img.size = {11.25f, 7.5f};
    shade.add<ScreenAnchor>().anchor = "fill";
    SceneObject& fader = t.engine().createObject("Fader");
    fader.setLocalScale({2, 2, 1});
    auto& sprite = fader.add<SpriteView>();
    sprite.setSize({5.625f, 3.75f});
    fader.add<ScreenAnchor>().anchor = "fill";
    const struct {
        Vec2 screen, view;
    } screens[] = {{{1200, 800}, {11.25f, 7.5f}}, {{1600, 740}, {7.5f * 1600 / 740, 7.5f}},
                   {{1200, 900}, {11.25f, 8.4375f}}, {{3000, 800}, {17.5f, 7.5f}}};
    for (const auto& s : screens) {
        t.renderer().resize(s.screen);
        t.frames(1);
        EXPECT_TRUE(nearlyEqual(Vec3(img.size), Vec3(s.view))) << s.screen.x << " x " << s.screen.y;
        EXPECT_TRUE(nearlyEqual(Vec3(sprite.size() * 2), Vec3(s.view))) << s.screen.x << " x " << s.screen.y;
    }
}

// A control shown later, or made after the screen changed, is in its place in the first frame it is drawn.
TEST(ScreenAnchor, AControlMadeOnAWideScreenIsDrawnInPlaceAtOnce) {
    test::TestEngine t;
    t.renderer().resize({1750, 750});
    t.frames(1);
    SceneObject& next = t.engine().createObject("Next");
    next.setPosition({4.75f, -2.95f, 0});
    auto& arrow = next.add<SpriteView>();
    arrow.sprite = "ui_next.svg";
    arrow.setSize({1.3f, 1.3f});
    next.add<ScreenAnchor>().anchor = "bottom-right";
    t.frames(1);
    ASSERT_EQ(t.engine().lastFrame().size(), 1u);
    EXPECT_NEAR(t.engine().lastFrame().front().center.x, 4.75f + 3.125f, 1e-4f);
}

}  // namespace
}  // namespace thimble
