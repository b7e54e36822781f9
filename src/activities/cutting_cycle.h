#pragma once
// The chalk-then-scissors play of both cutting scenes. The chalk is dragged along a
// chain of points in order, which draws the chalk line; it then flies off and the
// scissors fly in, and the scissors are dragged along the same points, each cut
// turning them to that point's rotation. The progress lives only in the points'
// HitBox enabled flags: the one enabled point is the next to mark or to cut.
//
// The tool's working part (the chalk's tip, the scissors' blades) is tested along its path
// since the last frame, so a fast swipe marks or cuts every point it passes; and while the
// finger is within kFollowReach of the open stretch of the line, the tool follows the line.
//
// A chain's point k sits in its holder (the point's parent), whose first child is
// line k, the chalk segment of that point; the holders' parent draws the uncut outline.
// A scene states which chains it scans and how; the walks and their endings live here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/drag_cycle.h"

namespace thimble {

class HitBox;

class CuttingCycle : public DragCycle {
public:
    void start() override;
    void OnTouchBegin() override;    // the chalk, then the scissors

    static constexpr float kFollowReach = 0.6f;

    std::vector<ObjRef> buttons;     // buttons[0] is the Next control
    ObjRef chalk;                    // "Chalk"; its first child carries the tip's HitBox
    ObjRef ciszer;                   // "Ciszer", animated by "CiszerActive"; its first child carries a second HitBox

protected:
    CuttingCycle();

    // A fault in a chain the cycle will walk: it must have points, each with a HitBox, in a
    // holder whose first child draws a line, under an outline that is drawn.
    static std::optional<FieldFault> chainFault(const std::vector<ObjRef>& points, const std::string& field);

    virtual void showOpenLines() = 0;   // at the chalk's pick-up: where it has to go next
    static void showLinesOfOpenPoints(const std::vector<ObjRef>& points);
    virtual void markingScan() = 0;
    virtual void cuttingScan() = 0;
    virtual const std::vector<ObjRef>* lineInPlay() const = 0;  // the chain with an open point now
    virtual const HitBox* blades() const = 0;                   // what of the scissors cuts

    enum class Step { Missed, Done, Last };
    // Marks every open point the chalk's tip passed in this move, in order.
    Step markNext(const std::vector<ObjRef>& points);
    // Cuts every open point the blades passed in this move, turning the scissors to rotationOf(k) at each.
    Step cutNext(const std::vector<ObjRef>& points, const std::function<Vec3(size_t)>& rotationOf);
    // The chalk flies off, point 0 opens again and the scissors fly in.
    void markingDone(const std::vector<ObjRef>& points, bool stepCelebration);
    // Next appears, the outline goes and the scissors fly off, turning to parkedRotation if given.
    void cuttingDone(const std::vector<ObjRef>& points, SceneObject& outline, std::optional<Vec3> parkedRotation);

    static SceneObject& holderOf(const ObjRef& point) { return *point->parent(); }
    static SceneObject& lineOf(const ObjRef& point) { return *holderOf(point).child(0); }

    int screen_Id = 0;

private:
    void moveSelected(SceneObject& tool) override;
    void onDragMoved() override;
    const HitBox* chalkTip() const;  // nullptr without the tip's child or its HitBox
    const HitBox* workOf(const SceneObject& tool) const;
    // Walks this move's path with `work`, calling act(k) for each open point it reaches.
    Step sweep(const std::vector<ObjRef>& points, const HitBox& work, const std::function<Step(size_t)>& act);
    void hideNetHint();
    void flyScissorsIn();

    std::vector<Vec2> stroke_;     // the working part's path in this move, through the corners of the line it followed
    std::optional<float> along_;   // how far along the line the last move left it, while it follows the line
};

}  // namespace thimble
