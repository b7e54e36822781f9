#pragma once
// The hand that shows a child who has stopped what to do next. A scene lists its steps; the
// current step is the first whose objects are all in play (shown and, where they have a HitBox
// or a button, touchable). After kIdleSeconds without a touch and without a change of step, the
// game manager's hint loop glides the hand from what to touch to where it goes; a touch, the
// back key, an open settings popup or the next step hides it at once.
#include <optional>
#include <vector>

#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

struct HintStep {
    ObjRef from;                // what to touch
    ObjRef to;                  // where it goes; none: a tap on `from`
    std::vector<ObjRef> chain;  // instead of from and to: along the segment that ends at its open point
    std::vector<ObjRef> when;   // must all be in play besides `from` (or the open point)
    void fields(Fields& f) {
        f("from", from);
        f("to", to);
        f("chain", chain);
        f("when", when);
    }
};

class IdleHint : public Component {
public:
    THIMBLE_TYPE(IdleHint)
    void fields(Fields& f) override { f("steps", steps); }
    void start() override;
    void update() override;

    static constexpr float kIdleSeconds = 6.0f;
    static constexpr Vec2 kTapReach{0.7f, -0.7f};  // a tap's hand starts this far from its target

    std::vector<HintStep> steps;

private:
    struct Glide {
        size_t step, link;
        Vec2 from, to;
    };
    std::optional<Glide> current() const;
    void hide();

    float idle_ = 0;
    bool shown_ = false;
    std::optional<std::pair<size_t, size_t>> step_;  // the step and chain link being waited on
};

}  // namespace thimble
