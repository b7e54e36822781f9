#pragma once
// The fingers besides the pointer's, as a backend passes them to the game. While multi-touch
// is off a finger that goes down is not reported at all; one that went down while it was on
// is still reported until it lifts, so the game never counts a finger that left.
#include <vector>

#include "platform/input.h"

namespace thimble {

class ExtraFingers {
public:
    void setMultiTouch(bool on) { on_ = on; }
    void report(const FingerEvent& e, FrameInput& in);  // into in.fingers, if the game may see it
    void liftAll(FrameInput& in);                        // each reported finger up where it was last (focus lost)

private:
    bool on_ = true;
    std::vector<FingerEvent> down_;  // each reported finger as last seen
};

}  // namespace thimble
