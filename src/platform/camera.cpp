/*
 * Fits the fixed view into the window and converts between window pixels and world units, flipping
 * y.
 */
#include "platform/camera.h"

#include <algorithm>

namespace thimble {

void Camera::setScreen(float w, float h) {
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    // A 1600 x 800 window is too wide, giving a 1200 x 800 area at x = 200.
    if (w / h > aspect()) {
        float vw = h * aspect();
        vp_ = {(w - vw) / 2, 0, vw, h};
    } else {
        float vh = w / aspect();
        vp_ = {0, (h - vh) / 2, w, vh};
    }
}

Vec2 Camera::screenToWorld(Vec2 px) const {
    float u = (px.x - vp_.x) / vp_.w, v = (px.y - vp_.y) / vp_.h;
    return {(u - 0.5f) * kViewWidth, (0.5f - v) * kViewHeight};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    return {vp_.x + (w.x / kViewWidth + 0.5f) * vp_.w, vp_.y + (0.5f - w.y / kViewHeight) * vp_.h};
}

}  // namespace thimble
