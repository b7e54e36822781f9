#pragma once
// Input as plain values: what the backend saw this frame, and the primary pointer as
// the game reads it. Positions are screen pixels; the camera converts them to world.
#include <vector>

#include "platform/math.h"

namespace thimble {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    Vec2 screen;      // pixels from the top-left of the window
};

// A finger besides the one the primary pointer follows.
struct FingerEvent {
    long long finger;  // the backend's name for it, the same from down to up
    PointerPhase phase;
    Vec2 screen;
};

// Everything a backend gathers for one frame.
struct FrameInput {
    std::vector<PointerEvent> pointer;  // primary pointer only; a cancelled touch arrives as Up
    std::vector<FingerEvent> fingers;   // the other fingers (extra_fingers.h): none while multi-touch is off
    bool back = false;                  // the back key was released
};

// The primary pointer as the world poll sees it. A press that began on a UI control
// is the UI's until its release and does not show up here.
struct PointerState {
    bool pressed = false;   // went down this frame
    bool held = false;      // down at the end of this frame (so also in the frame of a press)
    bool released = false;  // went up this frame
    bool touching = false;  // a finger was on the screen in this frame, on a control or in the world
    int otherFingers = 0;   // fingers on the screen besides the pointer's, at the end of this frame
    Vec2 screen;            // last known position
};

}  // namespace thimble
