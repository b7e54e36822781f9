#include "platform/hit_box.h"

#include <cmath>

namespace thimble {

THIMBLE_COMPONENT(HitBox);

Box HitBox::bounds() const {
    const SceneObject& o = object();
    Vec2 c = o.transformPoint(offset);
    Vec2 s = o.worldScale();
    float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    return {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
}

bool HitBox::live() const { return enabled && object().activeInHierarchy() && !object().destroyed(); }

}  // namespace thimble
