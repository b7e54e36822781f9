#pragma once
// A tool with its own tap-and-apply cycle: a tap poses the tool and flies it to its entry
// point; when its HitBox begins touching the target it plays a short application at the
// target (move there, tilt, tilt back) and flies home. The pointer never drags it: the
// pick-up clears the selection at once, so only tweens move the tool.
//
// It also offers two larger behaviours that other code drives through GameController's
// forwarders: Cleaning (fades a list of dirts under the tool's tip, one after another, and
// hands over to the next tool when a stage is done) and BottleJumping (a fixed shake).
#include <vector>

#include "frame/drag_cycle.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace thimble {

class ToolDrag : public DragCycle {
public:
    THIMBLE_TYPE(ToolDrag)
    ToolDrag() { pollIgnoresSettings = true; }
    void fields(Fields& f) override {
        f("col_Obj", col_Obj);
        f("time", time, within(0, 60));
        f("pos1", pos1);
        f("pos2", pos2);
        f("ObjEnter_Scale", ObjEnter_Scale);
        f("ObjEnter_Pos", ObjEnter_Pos);
        f("ObjEnter_Rot", ObjEnter_Rot);
        f("ObjDrag_Scale", ObjDrag_Scale);
        f("col_ObjPos", col_ObjPos);
        f("ObjDrag_Rot", ObjDrag_Rot);
    }

    // The shared tool that the forwarders act on: the first active one, found again once it is gone.
    static ToolDrag* Instance();

    void OnTouchBegin() override;   // a tap on the tool: pose it and fly it to ObjEnter_Pos
    void OnTouchMoved() override;
    void OnTouchEnded() override;
    void onContactBegin(Component& mine, Component& other) override;
    void onPointerPressed() override;  // the same release as OnTouchEnded

    // The application sequence at the target; both HitBoxes are off until the tool is home.
    void OnDragCollision(SceneObject& tmp, SceneObject& other, bool isTrue);
    // One cleaning step of the dirt under the tip (the first child of the selected item).
    void Cleaning(const std::vector<ObjRef>& pre_dirts, const std::vector<ObjRef>& next_dirts, int counter,
                  int pos_counter, SceneObject* previous_Tool, SceneObject* next_Tool, const std::vector<Vec2>& pos,
                  Vec2 exit_Pos, bool isTrue);
    // The nine-step shake of a bottle that touches `other`.
    void BottleJumping(SceneObject& selectedItem, SceneObject& other, Vec2 pos1, Vec2 pos2, Vec3 rot, bool isActive);
    // Praise: a random task sound and praise from 0 to 9, or the finish fanfare.
    void SoundPartilce(bool isTrue, Vec2 pos);

    ObjRef col_Obj;
    float time = 0.5f;
    std::vector<Vec2> pos1;
    std::vector<Vec2> pos2;
    Vec2 ObjEnter_Scale{1, 1};
    Vec2 ObjEnter_Pos;
    Vec3 ObjEnter_Rot;
    Vec2 ObjDrag_Scale{1, 1};
    Vec2 col_ObjPos;
    Vec3 ObjDrag_Rot;

    int counterId = 0;               // dirts cleaned so far in the current stage

protected:
    void pickUpFeedback(SceneObject& obj) override;
    void onPickedUp(SceneObject& obj, SceneObject* other) override;
    void moveSelected(SceneObject& obj) override;

private:
    void release();
    Routine application(ObjRef tool);
    void reArm(SceneObject& tool);
    Routine bottleShake(ObjRef bottle, Vec2 pos1, Vec2 pos2, Vec3 rot);
    void handOver(ObjRef previous_Tool, ObjRef next_Tool, std::vector<ObjRef> next_dirts, Vec2 entry, bool isTrue);

    static inline CompRef<ToolDrag> _instance;
};

}  // namespace thimble
