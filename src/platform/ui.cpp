#include "platform/ui.h"

#include <cmath>

namespace thimble {

THIMBLE_COMPONENT(UiCanvas);
THIMBLE_COMPONENT(UiImage);
THIMBLE_COMPONENT(UiButton);
THIMBLE_COMPONENT(UiText);
THIMBLE_COMPONENT(UiPicture);

namespace {
Box rectAround(const SceneObject& o, Vec2 size) {
    Vec2 c = o.position().xy();
    Vec2 s = o.worldScale();
    float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    return {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
}
}  // namespace

Box UiImage::rect() const { return rectAround(object(), size); }

// A size of its own makes the touch area larger than a small picture.
Box UiButton::rect() const {
    auto* img = object().get<UiImage>();
    if (img && (size.x <= 0 || size.y <= 0)) return img->rect();
    return rectAround(object(), size);
}

void UiButton::click() {
    // A bound call may change the scene's objects, so copy the list first.
    auto calls = onClick;
    for (auto& b : calls)
        if (b.target) b.call(b.arg);
}

UiCanvas* canvasOf(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->get<UiCanvas>()) return c;
    return nullptr;
}

}  // namespace thimble
