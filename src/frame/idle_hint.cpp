#include "frame/idle_hint.h"

#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(IdleHint);

namespace {

bool inPlay(const ObjRef& o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (const HitBox* box = o->get<HitBox>(); box && !box->enabled) return false;
    const UiButton* button = o->get<UiButton>();
    return !button || (button->enabled && button->interactable);
}

// Where a finger would touch it: the centre of its HitBox or control, else its position.
Vec2 touchPoint(const SceneObject& o) {
    if (const HitBox* box = o.get<HitBox>()) return box->bounds().center();
    if (const UiButton* button = o.get<UiButton>()) return button->rect().center();
    return o.position().xy();
}

}  // namespace

// A hand left showing by the scene before goes too.
void IdleHint::start() {
    idle_ = 0;
    step_.reset();
    shown_ = true;
    hide();
}

std::optional<IdleHint::Glide> IdleHint::current() const {
    for (size_t i = 0; i < steps.size(); ++i) {
        const HintStep& s = steps[i];
        bool ready = true;
        for (const ObjRef& o : s.when) ready = ready && inPlay(o);
        if (!ready) continue;
        if (s.chain.empty()) {
            if (!inPlay(s.from)) continue;
            Vec2 at = touchPoint(*s.from);
            if (!s.to) return Glide{i, 0, at + kTapReach, at};
            return Glide{i, 0, at, touchPoint(*s.to)};
        }
        // The segment that ends at the open point; at the first point, the one that starts there.
        for (size_t k = 0; k < s.chain.size() && s.chain.size() > 1; ++k) {
            if (!inPlay(s.chain[k])) continue;
            size_t link = k == 0 ? 0 : k - 1;
            if (!s.chain[link] || !s.chain[link + 1]) break;
            return Glide{i, link, touchPoint(*s.chain[link]), touchPoint(*s.chain[link + 1])};
        }
    }
    return std::nullopt;
}

void IdleHint::hide() {
    if (!shown_) return;
    shown_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->IndicatorStop();
}

void IdleHint::update() {
    const PointerState& p = engine().pointer();
    std::optional<Glide> next = current();
    std::optional<std::pair<size_t, size_t>> step;
    if (next) step = std::pair{next->step, next->link};
    // The back key may leave the scene this frame: the hand must not stay on the next one.
    if (p.pressed || p.held || engine().backReleased() || GameManager::is_Setting || step != step_) {
        step_ = step;
        idle_ = 0;
        hide();
        return;
    }
    idle_ += engine().time().deltaTime;
    if (shown_ || !next || idle_ < kIdleSeconds) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    shown_ = true;
    gm->IndicatorMove(next->to, next->from, {0, 0, 0}, true);
}

}  // namespace thimble
