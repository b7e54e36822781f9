#pragma once
// Scene 3: the child picks the cloth of the chosen colour, taps the roll to unroll a
// strip and drags the scissors onto the marked line; the scissors then cut by themselves.
// Played twice per visit: the body cloth, then (after Next) the skirt cloth.
#include <vector>

#include "frame/drag_cycle.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class ChoosingMaterial : public DragCycle {
public:
    THIMBLE_TYPE(ChoosingMaterial)
    void fields(Fields& f) override {
        f("fader", fader);
        f("buttons", buttons);
        f("line", line);
        f("ciszer", ciszer);
        f("cloth_Roller", cloth_Roller);
        f("open_Cloth", open_Cloth);
        f("table_Items", table_Items);
        f("isProcessing", isProcessing);
    }
    void methods(Methods& m) override { m("SceneLoad", &ChoosingMaterial::SceneLoad); }
    void start() override;

    void OnTouchBegin() override;
    // Ends a drag on its target: the two objects can no longer be hit.
    void OnDragCollision(SceneObject& tmp, SceneObject* other, bool isTrue);
    void SceneLoad();                  // Next: the second stage, or on to ironing
    void OpenCloth();                  // one frame of unrolling

    static constexpr float kStripWidth = 3.7f;
    static constexpr float kStripGrowthPerSecond = 2.0f;

    ObjRef fader;
    std::vector<ObjRef> buttons;       // buttons[0] is Next
    ObjRef line;                       // the marked cutting line
    ObjRef ciszer;                     // the scissors, named "Ciszer"
    ObjRef cloth_Roller;
    ObjRef open_Cloth;                 // the strip; its draw width grows while the roll unrolls
    std::vector<ObjRef> table_Items;   // the cloths; entry 6 is the chosen colour
    bool isProcessing = false;         // the roll is unrolling

protected:
    void afterPoll() override;
    void onDragMoved() override;

private:
    void rollTest();
    void scissorsTest();
    void tableTest();
    void Cut(SceneObject& tmp);
    void cutAlongLine(ObjRef tmp);
    void putScissorsBack(ObjRef tmp);
    void sendScissorsAway(ObjRef tmp);
};

}  // namespace thimble
