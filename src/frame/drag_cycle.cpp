/*
 * Turns pointer state into a pick-up, a drag and a release, one pass per frame. A press reaches
 * OnTouchBegin, where a scene can select an object through pickUpIfHit; held frames then move it,
 * and a release starts the tween back, which ends in finishReturn. GameController::stop links the
 * steps: a press needs it clear, a move or a release needs it set. The release restores what the
 * pick-up saved.
 */
#include "frame/drag_cycle.h"

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"

namespace thimble {

void DragCycle::update() {
    // Goes first so that a stop left behind by a destroyed object is cleared before this frame's
    // press is tested.
    letGoIfHeldObjectGone();
    const PointerState& p = engine().pointer();
    if (p.pressed && returning_) ignoringTouch_ = true;
    // Each test reads the flags afresh: a pick-up in the first runs the first move in the third.
    auto listening = [this] { return !ignoringTouch_ && (pollIgnoresSettings || !GameManager::is_Setting); };
    if (p.pressed && !GameController::stop && listening()) OnTouchBegin();
    if (p.released && GameController::stop && listening()) OnTouchEnded();
    if (p.held && GameController::stop && listening()) OnTouchMoved();
    // Cleared after the three tests, so the release that ends an ignored touch is ignored as well.
    if (p.released) ignoringTouch_ = false;
    afterPoll();
}

// A scene that set selectedItem itself has let go; one whose held object was destroyed
// would otherwise keep stop set, and every later touch dead, for the rest of the scene.
void DragCycle::letGoIfHeldObjectGone() {
    if (!holding_ || (held_ && selectedItem.get() == held_.get())) return;
    holding_ = false;
    // With held_ alive or another object selected, the scene changed the selection itself, and
    // stop is left for it to manage.
    if (held_ || selectedItem) return;
    returning_ = false;
    GameController::stop = false;
}

void DragCycle::updateLocation() {
    Vec2 w = engine().pointerWorld();
    location = {w.x, w.y, 0};
}

bool DragCycle::hit(SceneObject* candidate) const {
    if (!candidate) return false;
    const HitBox* box = candidate->get<HitBox>();
    return box && box->contains(location.xy());
}

bool DragCycle::selectedMoved() const {
    return selectedItem && distance(lastPosition, selectedItem->position()) != 0;
}

bool DragCycle::movedOnto(std::string_view name, const ObjRef& target) const {
    if (!selectedMoved() || selectedItem->name() != name || !target) return false;
    const HitBox* held = selectedItem->get<HitBox>();
    const HitBox* goal = target->get<HitBox>();
    return held && goal && goal->intersects(*held);
}

bool DragCycle::pickUpIfHit(const ObjRef& candidate, SceneObject* other, Vec3 rot, Vec2 scale) {
    if (!hit(candidate)) return false;
    // Set before CommonDownMethod, so the onPickedUp hook already sees the pick-up in progress.
    GameController::stop = true;
    CommonDownMethod(*candidate, other, rot, scale);
    return true;
}

void DragCycle::putOnLayer(SceneObject& obj, std::string_view layer) {
    for (SpriteView* s : obj.spritesInChildren()) s->sortingLayer = std::string(layer);
}

void DragCycle::pickUpFeedback(SceneObject&) {
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(pickUpSound, pickUpParticle, location.xy());
}

void DragCycle::CommonDownMethod(SceneObject& obj, SceneObject* other, Vec3 rot, Vec2 scale) {
    const HitBox* box = obj.get<HitBox>();
    if (!box || !box->enabled) return;
    selectedItem = obj;
    held_ = obj;
    holding_ = true;
    previousScale = obj.localScale();
    pickUpFeedback(obj);
    putOnLayer(obj, "Mold");
    previousRotaion = obj.rotation();
    obj.setRotation(rot);
    engine().tweens().scale(obj, {scale.x, scale.y, 0}, kLiftSeconds).linear();
    previousPosition = obj.position();
    onPickedUp(obj, other);
}

void DragCycle::moveSelected(SceneObject& obj) { obj.setPosition(location); }

void DragCycle::OnTouchMoved() {
    if (!GameController::stop || !selectedItem) return;
    updateLocation();
    moveSelected(*selectedItem);
    onDragMoved();
    // Stored last, so that during onDragMoved selectedMoved() still compares with the end of the
    // previous step. The hook may clear selectedItem, hence the second test.
    if (selectedItem) lastPosition = selectedItem->position();
}

void DragCycle::OnTouchEnded() {
    if (!GameController::stop || !selectedItem) return;
    SceneObject& obj = *selectedItem;
    obj.setLocalScale(previousScale);
    obj.setRotation(previousRotaion);
    obj.setPosition(previousPosition);
    hideArrowHint();
    returning_ = true;
    // The component may be gone when the tween ends; the callback tests this reference first.
    // Until finishReturn runs, stop stays set and blocks a new pick-up.
    CompRef<DragCycle> self(this);
    engine().tweens().scale(obj, {1, 1, 1}, kReturnSeconds).onComplete([self] {
        if (self) self->finishReturn();
    });
}

void DragCycle::landOn(SceneObject& obj, SceneObject* target) {
    GameController::stop = false;
    obj.setLocalScale({1, 1, 0});
    // target may be null, in which case obj's HitBox alone is switched off.
    for (SceneObject* o : {&obj, target})
        if (HitBox* box = o ? o->get<HitBox>() : nullptr) box->enabled = false;
    hideArrowHint();
}

void DragCycle::hideArrowHint() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->arrowIndicator) gm->arrowIndicator->hide();
}

// Acts on whatever is selected when the tween ends: a scene may have changed it meanwhile.
void DragCycle::finishReturn() {
    returning_ = false;
    SceneObject* obj = selectedItem.get();
    if (!obj) return;
    obj->setRotation(previousRotaion);
    obj->setPosition(previousPosition);
    putOnLayer(*obj, "Default");
    onReturned(*obj);
    // Cleared after onReturned, so the hook can still read selectedItem; clearing stop then lets
    // the next press through.
    selectedItem = nullptr;
    GameController::stop = false;
}

}  // namespace thimble
