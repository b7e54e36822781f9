#pragma once
// The pick-up, drag and release cycle that every activity controller shares.
//
// Each frame update() polls the primary pointer (press -> OnTouchBegin, release ->
// OnTouchEnded, held -> OnTouchMoved, each gated by GameController::stop and
// GameManager::is_Setting and reading the flags afresh), then runs afterPoll().
// A touch that begins while the held object is on its way back is ignored to its end, and
// a held object that is destroyed lets go of the hold.
//
// A controller derives from DragCycle, writes OnTouchBegin() with its candidates in
// its own order, and tunes the rest through the hooks and parameters below:
//
//   void Iron::OnTouchBegin() {
//       updateLocation();
//       if (GameController::stop || !iron) return;
//       if (!pickUpIfHit(iron, nullptr, {0, 0, 0}, {1, 1})) return;
//       ...  // what the pick-up does besides: here the finger hint goes
//   }
//
// Departures a controller may take:
//   pickUpSound / pickUpParticle  the ButtonSound indices of the pick-up (5, 1 by default)
//   pickUpFeedback()              replaces the pick-up's ButtonSound altogether
//   onPickedUp()                  extra work at the end of a pick-up (e.g. enable `other`)
//   moveSelected()                where the held object goes (clamps, objects that stay put)
//   onDragMoved()                 reactions of the move step; may finish a drop
//   onReturned()                  extra work when the return tween ends, before selectedItem clears
//   afterPoll()                   per-frame work after the three tests
//   pollIgnoresSettings           the poll does not look at the settings popup
//   OnTouchEnded / OnTouchMoved   virtual, for controllers with a release or move of their own
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"

namespace thimble {

class DragCycle : public Component {
public:
    void update() override;                     // the per-frame poll, then afterPoll()

    virtual void OnTouchBegin() = 0;            // the scene's candidates, in its order
    virtual void OnTouchMoved();                // standard move; calls onDragMoved() for reactions
    virtual void OnTouchEnded();                // standard release: snap back, 0.1 s tween to scale 1
    // The pick-up: select obj, lift it to "Mold", turn it to rot and scale it to `scale` in 0.1 s.
    // Does nothing when obj's HitBox is disabled (or missing).
    void CommonDownMethod(SceneObject& obj, SceneObject* other, Vec3 rot, Vec2 scale);

    static constexpr float kLiftSeconds = 0.1f;
    static constexpr float kReturnSeconds = 0.1f;

protected:
    virtual void afterPoll() {}
    virtual void onDragMoved() {}
    virtual void onPickedUp(SceneObject& /*obj*/, SceneObject* /*other*/) {}
    virtual void onReturned(SceneObject& /*obj*/) {}
    virtual void pickUpFeedback(SceneObject& obj);   // ButtonSound(pickUpSound, pickUpParticle, location)
    virtual void moveSelected(SceneObject& obj);     // follows the pointer: world position := location

    // The candidate exists and its HitBox contains `location` (a disabled or hidden one contains nothing).
    bool hit(SceneObject* candidate) const;
    bool hit(const ObjRef& candidate) const { return hit(candidate.get()); }
    // The held object moved in this move step (scenes that react only to real motion).
    bool selectedMoved() const;
    // The held object, named `name`, moved in this step and its HitBox meets the target's.
    bool movedOnto(std::string_view name, const ObjRef& target) const;
    // The begin step's hit test and pick-up in one: on a hit, sets stop and calls CommonDownMethod.
    bool pickUpIfHit(const ObjRef& candidate, SceneObject* other, Vec3 rot, Vec2 scale);
    void updateLocation();                           // pointer to world, z = 0
    // A drop that reached its target: the pick-up ends, obj is back at scale 1, both
    // HitBoxes are off and the arrow hint goes.
    static void landOn(SceneObject& obj, SceneObject* target);
    static void hideArrowHint();
    // Every SpriteView of obj and its descendants, hidden ones included, onto `layer`.
    static void putOnLayer(SceneObject& obj, std::string_view layer);

    bool returning() const { return returning_; }    // the 0.1 s return tween is running

    int pickUpSound = 5;
    int pickUpParticle = 1;
    bool pollIgnoresSettings = false;

    ObjRef selectedItem;
    Vec3 previousPosition;
    Vec3 previousRotaion;
    Vec3 previousScale;
    Vec3 location;
    Vec3 lastPosition;

private:
    void finishReturn();
    void letGoIfHeldObjectGone();

    ObjRef held_;                 // the object of the last pick-up
    bool holding_ = false;        // held_ is still selectedItem (neither dropped nor returned)
    bool returning_ = false;
    bool ignoringTouch_ = false;  // this touch began during a return
};

}  // namespace thimble
