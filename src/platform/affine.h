#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "platform/math.h"

namespace thimble {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& local) const {  // this * local
        return {a * local.a + c * local.b, b * local.a + d * local.b,
                a * local.c + c * local.d, b * local.c + d * local.d,
                a * local.tx + c * local.ty + tx, b * local.tx + d * local.ty + ty};
    }
};

}  // namespace thimble
