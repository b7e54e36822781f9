// GameController's forwarders live with the tool they forward to.
#include "activities/tool_drag.h"
#include "frame/game_controller.h"

namespace thimble {

// Unless the pick-up is refused, obj becomes the shared tool's selection, and Cleaning later takes
// its tip from that selection's first child.
void GameController::OnMouseEnter(SceneObject& obj, SceneObject* other, Vec3 rot, Vec2 scale) {
    if (ToolDrag* tool = ToolDrag::Instance()) tool->CommonDownMethod(obj, other, rot, scale);
}

// The positions and timing come from the shared tool's settings, not from tmp; isTrue has no
// effect on the sequence.
void GameController::OnMouseDrag(SceneObject& tmp, SceneObject& other, bool isTrue) {
    if (ToolDrag* tool = ToolDrag::Instance()) tool->OnDragCollision(tmp, other, isTrue);
}

// Ends a hold rather than starting one, since onPointerPressed only releases.
void GameController::OnMouseDown() {
    if (ToolDrag* tool = ToolDrag::Instance()) tool->onPointerPressed();
}

void GameController::SoundPartilce(bool isTrue, Vec2 pos) {
    if (ToolDrag* tool = ToolDrag::Instance()) tool->SoundPartilce(isTrue, pos);
}

// The cleaned count lives in the shared tool, so calls with different dirt lists advance the same
// counter.
void GameController::CleaningItemsCleaning(const std::vector<ObjRef>& pre_dirts, const std::vector<ObjRef>& next_dirts,
                                           int counter, int pos_counter, SceneObject* previous_Tool,
                                           SceneObject* next_Tool, const std::vector<Vec2>& pos, Vec2 exit_Pos,
                                           bool isTrue) {
    if (ToolDrag* tool = ToolDrag::Instance())
        tool->Cleaning(pre_dirts, next_dirts, counter, pos_counter, previous_Tool, next_Tool, pos, exit_Pos, isTrue);
}

}  // namespace thimble
