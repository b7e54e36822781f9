/*
 * Finds what a moving box touches on its way along a path, and the place on a line nearest to a
 * point. Growing each target by the box's half-size lets the box be treated as a point, so a leg
 * against a target comes down to a span of fractions from 0 to 1. The path sweep uses those spans
 * to report targets in the order they are met.
 */
#include "frame/swept_box.h"

#include <algorithm>
#include <cmath>

namespace thimble {

// The slabs of the target grown by the moving box's half-size, one axis at a time.
std::optional<SweptSpan> sweptHit(Vec2 a, Vec2 b, Vec2 half, const Box& target) {
    float enter = 0, leave = 1;
    const float start[2] = {a.x, a.y}, way[2] = {b.x - a.x, b.y - a.y};
    const float lo[2] = {target.min.x - half.x, target.min.y - half.y};
    const float hi[2] = {target.max.x + half.x, target.max.y + half.y};
    for (int axis = 0; axis < 2; ++axis) {
        // No movement on this axis means no division: the box is within the slab for the whole leg
        // or misses it. Touching an edge counts as within.
        if (way[axis] == 0) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - start[axis]) / way[axis], t2 = (hi[axis] - start[axis]) / way[axis];
        // Moving from x 0 to 10 with half-width 1 against a target from 4 to 6, the slab is 3 to 7
        // and the span 0.3 to 0.7.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    if (enter > leave) return std::nullopt;
    return SweptSpan{enter, leave};
}

namespace {
constexpr float kOnItAlready = 1e-4f;  // of a leg: touching at its start, within rounding
}  // namespace

void sweepPath(const std::vector<Vec2>& path, Vec2 half, const std::function<std::vector<std::optional<Box>>()>& openTargets,
               const std::function<bool(size_t)>& reach) {
    std::optional<Box> last;
    for (size_t leg = 0; leg + 1 < path.size(); ++leg) {
        Vec2 a = path[leg], b = path[leg + 1];
        for (;;) {
            float after = 0;
            if (last) {
                std::optional<SweptSpan> on = sweptHit(a, b, half, *last);
                // While the box is still on the target last reached, others wait until it has
                // left; if it does not leave on this leg, the next leg goes on from there.
                if (on && on->enter <= kOnItAlready) {
                    if (on->leave >= 1) break;
                    after = on->leave;
                }
            }
            // Asked again after each reach, which may have changed what is open. A target left
            // open would be found again as the box leaves it.
            std::vector<std::optional<Box>> targets = openTargets();
            std::optional<size_t> hit;
            float when = 2;
            for (size_t k = 0; k < targets.size(); ++k) {
                if (!targets[k]) continue;
                std::optional<SweptSpan> span = sweptHit(a, b, half, *targets[k]);
                if (!span || span->leave < after) continue;
                float t = std::max(span->enter, after);
                if (t < when) hit = k, when = t;
            }
            if (!hit) break;
            last = targets[*hit];
            if (!reach(*hit)) return;
            // Later fractions are of the shortened leg: after a hit at 0.3 of 0 to 10, a is 3 and
            // 0.5 means 6.5.
            a = a + (b - a) * when;  // the rest of this leg, from where that target was reached
        }
    }
}

std::optional<LinePlace> nearestOnLine(const std::vector<Vec2>& points, size_t first, size_t last, Vec2 p) {
    std::optional<LinePlace> best;
    for (size_t k = first; k < last && k + 1 < points.size(); ++k) {
        Vec2 a = points[k], ab = points[k + 1] - a;
        float length2 = ab.x * ab.x + ab.y * ab.y;
        // The clamp keeps the place on the segment, and a segment of no length uses its start. The
        // place is stored as k + u, so 2.25 is a quarter of the way from point 2 to point 3.
        float u = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f) : 0;
        Vec2 at = a + ab * u;
        float d = distance(at, p);
        if (!best || d < best->distance) best = LinePlace{at, float(k) + u, d};
    }
    return best;
}

}  // namespace thimble
