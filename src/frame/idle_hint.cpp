/*
 * Waits until the child has stopped, then plays the current step's gesture in a loop. Each update
 * asks the motions for the first step that yields a plan, and the wait starts over when that step
 * or its progress changes, a touch arrives or something would take the first press. Once the wait
 * is long enough, the hand is shown with the path as planned at that moment, and later updates
 * pose it along that kept path. start has to run before any of this, since it makes the hand.
 */
#include "frame/idle_hint.h"

#include <cmath>

#include "frame/game_manager.h"
#include "frame/modal_popup.h"
#include "platform/engine.h"
#include "platform/sprite_view.h"
#include "platform/ui_hit_test.h"

namespace thimble {

THIMBLE_COMPONENT(IdleHint);

namespace {

constexpr float kPressedScale = 0.85f;

// Where the path's finger first goes down.
std::optional<Vec2> firstPress(const HandPath& path) {
    // A down leg presses where the leg before it ended, so the previous key holds the spot. A
    // glide's keys are beside A, lifted at A, down at A, then down at B: the first down key is 2,
    // and key 1 gives A.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].down) return path[i - 1].at;
    return std::nullopt;
}

}  // namespace

std::optional<FieldFault> IdleHint::validate() const {
    if (!steps.empty() && !hand) return FieldFault{"hand", "a hint needs the hand's template"};
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string entry = "steps[" + std::to_string(i) + "]";
        const HintMotion* motion = findHintMotion(steps[i].motion);
        if (!motion)
            return FieldFault{entry + ".motion", "unknown motion \"" + steps[i].motion +
                                                     "\" (glide, scrub, trace, seam, tap or taps)"};
        // The motion knows only its own field, so the entry is put in front, as in
        // steps[2].chain[0].
        if (auto fault = motion->fault(steps[i])) return FieldFault{entry + "." + fault->field, fault->message};
    }
    return std::nullopt;
}

void IdleHint::start() {
    idle_ = 0;
    step_.reset();
    if (!hand_ && hand) hand_ = ObjRef(engine().instantiate(hand, &object()));
    // hide returns early when the hand is marked as hidden, so the mark is set first to make it
    // hide the new hand.
    shown_ = true;
    hide();
}

std::optional<IdleHint::Due> IdleHint::due() const {
    // The order of the list is the priority: an earlier step that comes back into play takes over
    // from a later one.
    for (size_t i = 0; i < steps.size(); ++i) {
        const HintMotion* motion = findHintMotion(steps[i].motion);
        if (!motion) continue;
        if (std::optional<HandPlan> plan = motion->plan(steps[i])) return Due{i, std::move(*plan)};
    }
    return std::nullopt;
}

// Something above the first press would take it: a popup's shade, a grown-up check, an advert.
bool IdleHint::blocked(const HandPath& path) const {
    if (GameManager::is_Setting || ModalPopup::isOpen() || engine().time().timeScale == 0) return true;
    std::optional<Vec2> press = firstPress(path);
    if (!press) return false;
    SceneObject* top = uiTopAt(engine().roots(), *press);
    if (!top) return false;
    // UI under the press is no obstacle when it is the step's own `from` or sits inside it, such
    // as a label on a button, hence the walk up the parents. update must set step_ before it calls
    // this.
    const HintStep* step = step_ ? &steps[step_->first] : nullptr;
    for (SceneObject* o = top; o && step; o = o->parent())
        if (o == step->from.get()) return false;
    return true;
}

void IdleHint::hide() {
    if (!shown_) return;
    shown_ = false;
    if (hand_) hand_->hide();
}

void IdleHint::show(const HintStep& step, const HandPath& path) {
    if (!hand_) return;
    shown_ = true;
    path_ = path;
    if (carried_) engine().destroy(*carried_);
    carried_ = ObjRef();
    const HintMotion* motion = findHintMotion(step.motion);
    if (motion && motion->carries() && step.from) carry(*step.from);
    played_ = 0;
    hand_->show();
    pose(0);
}

// A faint copy of what the hand carries, drawn under it, so the child sees the tool or the
// piece go along; a held object's origin follows the finger.
void IdleHint::carry(const SceneObject& thing) {
    SceneObject* slot = hand_->findChild("Carried");
    if (!slot) return;
    SceneObject& copy = engine().createObject("Copy", slot);
    Vec3 origin = thing.position();
    for (const SpriteView* s : thing.spritesInChildren()) {
        if (!s->drawing || !s->object().inPlay()) continue;
        SceneObject& part = engine().createObject(s->object().name(), &copy);
        // The parts lie flat under one parent whatever their depth in the original, so each takes
        // its offset from the thing's origin and its world scale.
        part.setLocalPosition(s->object().position() - origin);
        part.setRotation(s->object().rotation());
        Vec2 scale = s->object().worldScale();
        part.setLocalScale({scale.x, scale.y, 0});
        auto& look = part.add<SpriteView>();
        look.sprite = s->sprite;
        look.setSize(s->size());
        look.setPivot(s->pivot());
        look.tint = s->tint;
        look.tint.a *= kCarriedAlpha;
        look.sortingLayer = "Mold";
        look.order = s->order;
    }
    // Hidden until pose finds the finger down: the hand carries nothing while it is still
    // approaching.
    copy.hide();
    carried_ = ObjRef(copy);
}

// The root stands where the finger is; the picture presses in while down and bobs while lifted.
void IdleHint::pose(float t) {
    // A glide at its own pace takes 0.4 + 0.1 + 1.0 + 0.4 = 1.9 s, so with the pause it repeats
    // every 2.7 s. Between 1.9 and 2.7 handAt gives the last key, which is the rest.
    float loop = pathSeconds(path_) + kLoopPause;
    HandPose p = handAt(path_, std::fmod(t, loop));
    hand_->setPosition({p.at.x, p.at.y, 0});
    if (carried_) carried_->SetActive(p.down);
    SceneObject* picture = hand_->findChild("Hand");
    if (!picture) return;
    float bob = p.down ? 0 : kBobHeight * 0.5f * (1 - std::cos(2 * 3.14159265f * t));
    picture->setLocalPosition({0, bob, 0});
    float s = p.down ? kPressedScale : 1.0f;
    picture->setLocalScale({s, s, 0});
}

void IdleHint::update() {
    const PointerState& p = engine().pointer();
    std::optional<Due> now = due();
    std::optional<std::pair<size_t, int>> step;
    if (now) step = std::pair{now->step, now->plan.progress};
    // Progress counts too: a trace whose open point goes from 2 to 3 is still the same step, yet
    // the wait restarts.
    bool changed = step != step_;
    step_ = step;
    // The back key may leave the scene this frame: the hand must not stay on the next one.
    if (changed || p.touching || engine().backReleased() || !now || blocked(now->plan.path)) {
        idle_ = 0;
        hide();
        return;
    }
    if (shown_) {
        played_ += engine().time().deltaTime;
        pose(played_);
        return;
    }
    idle_ += engine().time().deltaTime;
    if (idle_ >= kIdleSeconds) show(steps[now->step], now->plan.path);
}

}  // namespace thimble
