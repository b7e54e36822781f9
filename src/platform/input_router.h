#pragma once
// A frame's input routed to the scene: a press the UI catches belongs to the UI until its
// release (the control under it looks pressed and clicks on a release over it); any other
// press belongs to the world, tells the HitBoxes under it and shows in the pointer state.
// The other fingers are only counted.
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/object_search.h"

namespace thimble {

class InputRouter {
public:
    InputRouter(const Roots& roots, const Camera& camera) : roots_(roots), camera_(camera) {}

    // `back`: the back key was released and no full-screen advert took it. UI clicks run here.
    void route(const FrameInput& in, bool back);
    // The new scene never saw the press: its release clicks nothing and drops nothing.
    void endPressForNewScene();

    const PointerState& pointer() const { return pointer_; }
    bool backReleased() const { return back_; }
    SceneObject* selectedObject() const { return selected_.get(); }  // the control whose click runs now

private:
    void press(Vec2 world);
    void release(Vec2 world);
    void countFinger(const FingerEvent& e);

    const Roots& roots_;
    const Camera& camera_;
    PointerState pointer_;
    bool back_ = false;
    // Stale: a finger that went down before the scene changed, ignored until it is lifted.
    enum class Owner { None, World, Ui, Stale } owner_ = Owner::None;
    ObjRef pressedButton_, selected_;
    std::vector<long long> fingers_;  // the other fingers on the screen
};

}  // namespace thimble
