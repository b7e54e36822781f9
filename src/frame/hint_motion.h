#pragma once
// The gestures the hint hand shows. A scene's hint step names its motion and the objects it
// works on; the motion turns them into the hand's path: where a finger goes, when it is on
// the screen, and at what pace. A child who copies the path does what the step asks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace thimble {

struct HintStep {
    std::string motion;         // glide, scrub, trace, seam, tap or taps
    ObjRef from;                // what to touch first (the tool, the piece, the control)
    ObjRef to;                  // where it goes, the area to scrub, the needle, the second control
    std::vector<ObjRef> chain;  // trace: the points to follow; seam: the stitch points that pass `to`
    std::vector<ObjRef> when;   // must all be in play too
    float seconds = 0;          // the pace of one leg (0: the motion's own)
    int strokes = 12;           // scrub: one-way strokes
    float reach = 0.9f;         // scrub: half the width of a stroke
    void fields(Fields& f) {
        f("motion", motion);
        f("from", from);
        f("to", to);
        f("chain", chain);
        f("when", when);
        f("seconds", seconds, within(0, 30));
        f("strokes", strokes, within(1, 100));
        f("reach", reach, within(0.05, 5));
    }
};

// One leg of the hand: from the previous key's place to `at` over `seconds`, with the finger
// on the screen (`down`) or lifted. A press starts a down leg after a lifted one; a lifted leg
// after a down one begins with the release.
struct HandKey {
    Vec2 at;
    bool down = false;
    float seconds = 0;
};
using HandPath = std::vector<HandKey>;

struct HandPose {
    Vec2 at;
    bool down = false;
};

// Where the hand is `t` seconds into its path (legs eased in and out); past the end, its last key.
HandPose handAt(const HandPath& path, float t);
float pathSeconds(const HandPath& path);

// What a motion shows now: the path, and how far the step has come (an open point's index),
// so a point marked since counts as the child doing something.
struct HandPlan {
    HandPath path;
    int progress = 0;
};

class HintMotion {
public:
    virtual ~HintMotion() = default;
    // The field of a step this motion cannot work with, and why; none when it can.
    virtual std::optional<FieldFault> fault(const HintStep& step) const = 0;
    // The path to show, or none while the step's objects are not in play.
    virtual std::optional<HandPlan> plan(const HintStep& step) const = 0;
    // The hand takes `from` along with it (a tool, a piece), rather than pressing it in place.
    virtual bool carries() const { return true; }
};

// The motion of that name; nullptr for an unknown one.
const HintMotion* findHintMotion(std::string_view name);

// Shown and touchable: active, with its HitBox or button (if any) enabled.
bool hintInPlay(const ObjRef& o);
// Where a finger would touch it: the centre of its HitBox or control, else its position.
Vec2 hintTouchPoint(const SceneObject& o);

}  // namespace thimble
