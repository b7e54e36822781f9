#pragma once
// The 2D collision shape of an object: an axis-aligned world box.
#include <cmath>

#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class HitBox : public Component {
public:
    THIMBLE_TYPE(HitBox)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("size", size, atLeast(0));
        f("offset", offset);
        f("reportContacts", reportContacts);
    }
    Box bounds() const {                         // world box (size scaled by the world scale)
        Vec2 c = object().transformPoint(offset), s = object().worldScale();
        float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
        return {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
    }
    bool live() const { return enabled && object().inPlay(); }  // enabled and its object in play
    bool contains(Vec2 p) const { return live() && bounds().contains(p); }
    bool intersects(const HitBox& o) const { return live() && o.live() && bounds().intersects(o.bounds()); }

    Vec2 size{1, 1};                             // in local units
    Vec2 offset{0, 0};
    bool reportContacts = false;                 // take part in contact-begun notifications
};

}  // namespace thimble
