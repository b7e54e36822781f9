/*
 * Tracks which extra fingers are down and passes on only events that fit: a move or lift needs an
 * accepted press before it.
 */
#include "platform/extra_fingers.h"

#include <algorithm>

namespace thimble {

void ExtraFingers::report(const FingerEvent& e, FrameInput& in) {
    auto known = std::find_if(down_.begin(), down_.end(), [&](const FingerEvent& d) { return d.finger == e.finger; });
    if (e.phase == PointerPhase::Down) {
        // While on_ is false no new press is taken, yet fingers already down can still move and
        // lift.
        if (!on_ || known != down_.end()) return;
        down_.push_back(e);
    } else {
        if (known == down_.end()) return;
        if (e.phase == PointerPhase::Up) down_.erase(known);
        else known->screen = e.screen;
    }
    in.fingers.push_back(e);
}

void ExtraFingers::liftAll(FrameInput& in) {
    for (const FingerEvent& d : down_) in.fingers.push_back({d.finger, PointerPhase::Up, d.screen});
    down_.clear();
}

}  // namespace thimble
