/*
 * Follows one press from Down to Up and decides who gets it: the UI when some of it lies under the
 * point, the world otherwise. route() plays the frame's events in order through press() and
 * release(), then works out the held flag from what remains. owner_ and pressedButton_ carry the
 * press from one frame to the next.
 */
#include "platform/input_router.h"

#include <algorithm>

#include "platform/hit_box.h"
#include "platform/ui.h"
#include "platform/ui_hit_test.h"

namespace thimble {

void InputRouter::route(const FrameInput& in, bool back) {
    back_ = back;
    pointer_.pressed = pointer_.released = false;
    pointer_.touching = owner_ != Owner::None;
    for (const PointerEvent& e : in.pointer) {
        pointer_.screen = e.screen;
        Vec2 world = camera_.screenToWorld(e.screen);
        switch (e.phase) {
            case PointerPhase::Down: press(world); break;
            case PointerPhase::Move: break;
            case PointerPhase::Up: release(world); break;
        }
    }
    // Read after the last event, so a Down and Up in one frame leave pressed and released set but
    // held false.
    pointer_.held = owner_ == Owner::World;
    for (const FingerEvent& e : in.fingers) countFinger(e);
    pointer_.otherFingers = int(fingers_.size());
}

void InputRouter::press(Vec2 world) {
    pointer_.touching = true;
    if (owner_ != Owner::None) return;
    if (uiTopAt(roots_, world)) {
        owner_ = Owner::Ui;
        UiButton* b = buttonAt(roots_, world);
        // UI with no button at the point still takes the press; the reference is then empty and
        // release() clicks nothing.
        pressedButton_ = b ? ObjRef(b->object()) : ObjRef();
        if (b && b->interactable) b->pressed = true;
    } else {
        owner_ = Owner::World;
        pointer_.pressed = true;
        for (auto* hb : allOfType<HitBox>(roots_))
            if (hb->contains(world))
                for (auto& c : hb->object().components()) c->onPointerPressed();
    }
}

void InputRouter::release(Vec2 world) {
    if (owner_ == Owner::Ui) {
        SceneObject* o = pressedButton_.get();
        UiButton* b = o ? o->get<UiButton>() : nullptr;
        if (b) b->pressed = false;
        // The button may have changed since the press, so its state is asked again, and buttonAt()
        // must still pick this same one.
        if (b && b->interactable && b->enabled && o->activeInHierarchy() && b->rect().contains(world) &&
            buttonAt(roots_, world) == b) {
            selected_ = ObjRef(o);
            b->click();
            selected_ = ObjRef();
        }
        pressedButton_ = ObjRef();
    } else if (owner_ == Owner::World) {
        pointer_.released = true;
    }
    owner_ = Owner::None;
}

void InputRouter::countFinger(const FingerEvent& e) {
    auto at = std::find(fingers_.begin(), fingers_.end(), e.finger);
    if (e.phase == PointerPhase::Down && at == fingers_.end()) fingers_.push_back(e.finger);
    if (e.phase == PointerPhase::Up && at != fingers_.end()) fingers_.erase(at);
}

void InputRouter::endPressForNewScene() {
    // Stale matches neither branch of release(), so the coming Up only frees owner_.
    if (owner_ != Owner::None) owner_ = Owner::Stale;
    if (SceneObject* o = pressedButton_.get())
        if (auto* b = o->get<UiButton>()) b->pressed = false;
    pressedButton_ = ObjRef();
    pointer_.held = pointer_.pressed = pointer_.released = pointer_.touching = false;
}

}  // namespace thimble
