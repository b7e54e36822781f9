#include "platform/camera.h"

#include <algorithm>

namespace thimble {

void Camera::setScreen(float w, float h) {
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    float aspect = std::clamp(w / h, kMinAspect, kMaxAspect);
    // The play area always shows whole: the height sets the scale on a wide screen, the width on a tall one.
    view_ = aspect >= kPlayWidth / kPlayHeight ? Vec2{kPlayHeight * aspect, kPlayHeight}
                                                : Vec2{kPlayWidth, kPlayWidth / aspect};
    if (w / h > aspect) {
        float vw = h * aspect;
        vp_ = {(w - vw) / 2, 0, vw, h};
    } else {
        float vh = w / aspect;
        vp_ = {0, (h - vh) / 2, w, vh};
    }
}

Vec2 Camera::screenToWorld(Vec2 px) const {
    float u = (px.x - vp_.x) / vp_.w, v = (px.y - vp_.y) / vp_.h;
    return {(u - 0.5f) * view_.x, (0.5f - v) * view_.y};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    return {vp_.x + (w.x / view_.x + 0.5f) * vp_.w, vp_.y + (0.5f - w.y / view_.y) * vp_.h};
}

}  // namespace thimble
