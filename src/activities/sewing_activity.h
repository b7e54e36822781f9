#pragma once
// What the two sewing-machine scenes share. Two kinds of task, on any screen:
//   - a body piece is sewn by moving its seam under the needle: the stitch points must pass
//     the needle in order, each stitch draws the thread of the segment before it, and the
//     last one sends the piece back to where it was picked up;
//   - the cloth is fed through the machine while the finger stays on it: it slides left,
//     the reel turns and the seam (the mask) grows, until the cloth is far enough through.
// A body piece's children are its seam segments; segment c draws its chalk guide and holds
// thread line c (child 0, not drawn at first) and stitch point c (child 1, open while its
// HitBox is enabled).
//
// These controllers pick up on their own (no lift to "Mold", no scale tween, no pick-up
// sound) and release without a tween. Each scene lists its candidates in OnTouchBegin()
// and states its differences through the parameters and hooks below.
#include <optional>
#include <string>
#include <vector>

#include "frame/drag_cycle.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class SewingActivity : public DragCycle {
public:
    void methods(Methods& m) override;
    void start() override;
    void OnTouchEnded() override;               // back to the pick-up place at once; feeding pauses
    void Cloth();                               // one frame of feeding
    void NextBtn();                             // the next screen, or leave after the last one

    std::vector<ObjRef> buttons;                // buttons[0]: Next, shown when a task is done
    ObjRef cloth;                               // the cloth to feed, named "Cloth"
    ObjRef cloth1;                              // turns while the cloth feeds
    ObjRef machine;                             // its AnimationPlayer runs while the cloth feeds
    ObjRef mask;                                // widens while the cloth feeds
    ObjRef needle;                              // its HitBox sews; its AnimationPlayer runs while a piece is held

    static constexpr float kFedThroughX = -6.0f;    // the feeding ends at or left of this x
    static constexpr float kFeedSpeed = 0.5f;       // world units per second
    static constexpr float kReelTurn = 0.1f;        // degrees per second
    static constexpr float kMaskGrowth = 0.068f;    // x scale per second

protected:
    void sharedFields(Fields& f);
    // A fault in a piece to be sewn: it needs seam segments, each with its thread line and stitch point.
    static std::optional<FieldFault> seamFault(const ObjRef& piece, const std::string& field);

    // The scene's own parts.
    virtual void tintPieces() = 0;                          // at scene start
    virtual std::vector<ObjRef> screens() const = 0;        // in the order Next shows them
    virtual int nextScene() const = 0;                      // opened after the last screen
    virtual void onScreenShown(SceneObject& screen) = 0;    // extra work when Next shows a screen

    // Begin-step pieces; the caller has tested the hit.
    void takeCloth();
    void takePiece(SceneObject& piece);

    std::string stitchedName;                   // only an object of this name is sewn by moving it
    bool revealEveryOpenLine = false;           // a pick-up shows the line of every open point, not only point 0's
    bool pieceDoneIsStep = true;                // a finished piece plays the step celebration, else the finish one

    int screen_Id = 0;
    bool isProcessing = false;                  // the cloth is feeding

private:
    void afterPoll() override;
    void moveSelected(SceneObject& obj) override;
    void onDragMoved() override;
    void stitchScan(SceneObject& piece);
    bool sew(SceneObject& piece, int c);
    void pieceDone(SceneObject& piece);
    void finishFeeding();

    Vec2 moved_;                                // the held piece's move in this frame
};

}  // namespace thimble
