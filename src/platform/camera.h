#pragma once
// The main camera: a fixed 11.25 x 7.5 world-unit view centred on the origin,
// letterboxed into whatever window size the backend has.
#include "platform/math.h"

namespace thimble {

struct Viewport {
    float x = 0, y = 0, w = 1200, h = 800;  // the letterboxed area, in screen pixels
};

class Camera {
public:
    static constexpr float kViewWidth = 11.25f;
    static constexpr float kViewHeight = 7.5f;
    static constexpr float aspect() { return kViewWidth / kViewHeight; }

    void setScreen(float w, float h);           // window size in pixels
    Viewport viewport() const { return vp_; }
    float pixelsPerUnit() const { return vp_.w / kViewWidth; }
    Vec2 screenToWorld(Vec2 px) const;
    Vec2 worldToScreen(Vec2 world) const;

private:
    Viewport vp_;
};

}  // namespace thimble
