#pragma once
// Hit tests along a path instead of at one place, so a fast finger at a low frame rate
// crosses every point it passes over: a box of half-size `half` whose centre runs from a to b
// against a box standing still (a point's window, the needle).
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace thimble {

// The part of the way (fractions 0..1) during which the moving box touches `target`; none
// when it never does.
struct SweptSpan {
    float enter = 0, leave = 1;
};
std::optional<SweptSpan> sweptHit(Vec2 a, Vec2 b, Vec2 half, const Box& target);

// Walks a mover of half-size `half` along `path` (its centre's places, in order) and calls
// reach(k) for each target it comes onto, earliest first; openTargets() gives the targets
// that can be reached now (none for one that cannot), asked again after each reach. Once one
// has been reached, the next counts only after the mover has left it, so a mover resting on
// two targets takes one per walk while a swipe takes each it passes. reach returns false to stop.
void sweepPath(const std::vector<Vec2>& path, Vec2 half, const std::function<std::vector<std::optional<Box>>()>& openTargets,
               const std::function<bool(size_t)>& reach);

// The nearest place to p on the polyline through `points`, from segment `first` up to segment
// `last` (exclusive), and how far along the polyline it lies (k + u on segment k).
struct LinePlace {
    Vec2 at;
    float along = 0;
    float distance = 0;
};
std::optional<LinePlace> nearestOnLine(const std::vector<Vec2>& points, size_t first, size_t last, Vec2 p);

}  // namespace thimble
