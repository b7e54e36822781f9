/*
 * Moves or stretches an object to suit the current view size. The table of sides serves both
 * validate(), which refuses an unknown name, and place(), which takes its direction from it.
 * place() remembers what it last applied, so it can be called again and again and acts only when
 * the result changes.
 */
#include "platform/screen_anchor.h"

#include <array>
#include <cmath>

#include "platform/camera.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(ScreenAnchor);

namespace {

struct Side {
    const char* name;
    Vec2 toward;  // which way the object moves as the screen grows past the play area
};

// World y grows upwards, so "top" is +1. "fill" has no direction, as place() handles it before any
// shift is worked out.
constexpr std::array<Side, 9> kSides{{{"top-left", {-1, 1}},
                                      {"top", {0, 1}},
                                      {"top-right", {1, 1}},
                                      {"left", {-1, 0}},
                                      {"right", {1, 0}},
                                      {"bottom-left", {-1, -1}},
                                      {"bottom", {0, -1}},
                                      {"bottom-right", {1, -1}},
                                      {"fill", {0, 0}}}};

const Side* sideNamed(const std::string& name) {
    for (const Side& s : kSides)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

std::optional<FieldFault> ScreenAnchor::validate() const {
    if (sideNamed(anchor)) return std::nullopt;
    return FieldFault{"anchor", "\"" + anchor +
                                    "\" is not one of top-left, top, top-right, left, right, bottom-left, bottom, "
                                    "bottom-right, fill"};
}

void ScreenAnchor::place(Vec2 viewSize) {
    const Side* side = sideNamed(anchor);
    if (!side) return;
    SceneObject& o = object();
    if (anchor == "fill") {
        if (viewSize == filled_) return;
        filled_ = viewSize;
        Vec2 s = o.worldScale();
        // The size is divided by the world scale, which multiplies it again when drawn: a view 15
        // wide at scale 2 gives 7.5. A mirrored (negative) scale counts by its magnitude, and 0 is
        // taken as 1 to avoid dividing by zero.
        Vec2 size{viewSize.x / std::fabs(s.x == 0 ? 1 : s.x), viewSize.y / std::fabs(s.y == 0 ? 1 : s.y)};
        if (auto* img = o.get<UiImage>()) img->size = size;
        if (auto* sprite = o.get<SpriteView>()) sprite->setSize(size);
        return;
    }
    // Half of the extra falls on each side: a 13.25 x 7.5 view over the 11.25 x 7.5 play area
    // moves "top-right" by (1, 0).
    Vec2 grown{(viewSize.x - Camera::kPlayWidth) / 2, (viewSize.y - Camera::kPlayHeight) / 2};
    Vec2 shift{grown.x * side->toward.x, grown.y * side->toward.y};
    if (shift == applied_) return;
    Vec3 at = o.position();
    // Only the difference from the last shift is added, so movement from elsewhere is kept: going
    // from 1 to 1.5 moves the object by 0.5.
    o.setPosition({at.x + shift.x - applied_.x, at.y + shift.y - applied_.y, at.z});
    applied_ = shift;
}

}  // namespace thimble
