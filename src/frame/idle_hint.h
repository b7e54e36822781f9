#pragma once
// The hand that shows a child who has stopped what to do next. A scene lists its steps, each
// naming the motion that does it (hint_motion.h); the current step is the first whose objects
// are all in play. After kIdleSeconds without a touch (on a control or in the world) and
// without the step moving on, the hand plays the step's path over and over, bobbing while
// lifted. It never shows while a popup, shade, grown-up check or full-screen advert is open
// (anything that would take the hand's first press), and goes at once at a touch, the back
// key, or a change of step. The hand is this component's own object, so it leaves with its scene.
#include <optional>
#include <vector>

#include "frame/hint_motion.h"
#include "platform/registry.h"

namespace thimble {

class IdleHint : public Component {
public:
    THIMBLE_TYPE(IdleHint)
    void fields(Fields& f) override {
        f("steps", steps);
        f("hand", hand);
    }
    std::optional<FieldFault> validate() const override;
    void start() override;
    void update() override;

    static constexpr float kIdleSeconds = 6.0f;
    static constexpr float kLoopPause = 0.8f;   // the hand rests this long between two showings
    static constexpr float kBobHeight = 0.08f;  // a lifted hand bobs this much, once a second
    static constexpr float kCarriedAlpha = 0.55f;  // the faint copy of what the hand carries

    std::vector<HintStep> steps;
    Template hand;  // the root stands where the finger is; its child "Hand" is the picture, "Carried" holds what it carries

    // The step a hint would show now and its path; none when no step is in play.
    struct Due {
        size_t step;
        HandPlan plan;
    };
    std::optional<Due> due() const;
    bool handShown() const { return shown_; }
    const HandPath& shownPath() const { return path_; }  // what the hand plays while shown
    SceneObject* handObject() const { return hand_.get(); }

private:
    bool blocked(const HandPath& path) const;
    void show(const HintStep& step, const HandPath& path);
    void carry(const SceneObject& thing);
    void hide();
    void pose(float t);

    ObjRef hand_, carried_;
    HandPath path_;
    float idle_ = 0, played_ = 0;
    bool shown_ = false;
    std::optional<std::pair<size_t, int>> step_;  // the step and its progress being waited on
};

}  // namespace thimble
