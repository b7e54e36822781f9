#pragma once
// The main camera. Play happens in an 11.25 x 7.5 world-unit area centred on the origin;
// the camera shows the most of the world that fills the screen, as wide as 21:9 (17.5 units)
// or as tall as 4:3 (8.44 units), where each scene's backdrop goes on. Only a screen outside
// that range is letterboxed, to the nearest of the two.
#include "platform/math.h"

namespace thimble {

struct Viewport {
    float x = 0, y = 0, w = 1200, h = 800;  // the area the view fills, in screen pixels
};

class Camera {
public:
    static constexpr float kPlayWidth = 11.25f;
    static constexpr float kPlayHeight = 7.5f;
    static constexpr float kMinAspect = 4.0f / 3.0f;
    static constexpr float kMaxAspect = 21.0f / 9.0f;
    static constexpr float kWidestView = kPlayHeight * kMaxAspect;   // 17.5
    static constexpr float kTallestView = kPlayWidth / kMinAspect;   // 8.4375

    void setScreen(float w, float h);           // window size in pixels
    Viewport viewport() const { return vp_; }
    Vec2 viewSize() const { return view_; }     // world units shown
    Box view() const { return {view_ * -0.5f, view_ * 0.5f}; }
    float pixelsPerUnit() const { return vp_.w / view_.x; }
    Vec2 screenToWorld(Vec2 px) const;
    Vec2 worldToScreen(Vec2 world) const;

private:
    Viewport vp_;
    Vec2 view_{kPlayWidth, kPlayHeight};
};

}  // namespace thimble
