#pragma once
// Scene 5: the child drags the inch tape onto the cloth; from there the tape runs one
// measurement by itself and comes back for the next. Four measurements on the maxi
// road, three on the saree road; Next leads to the road's cutting scene.
#include <string>
#include <vector>

#include "frame/drag_cycle.h"
#include "platform/engine.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class Maping : public DragCycle {
public:
    THIMBLE_TYPE(Maping)
    Maping() {
        pickUpSound = 4;
        pickUpParticle = 0;
    }
    void fields(Fields& f) override {
        f("buttons", buttons);
        f("pad_Sprite", pad_Sprite, Asset::Sprite);
        f("pad", pad);
        f("inch_Tap", inch_Tap);
        f("tap", tap);
        f("pad_Items", pad_Items);
        f("lines", lines);
        f("tape_Sca1e", tape_Sca1e);
        f("tape_pos", tape_pos);
        f("tape_rot", tape_rot);
        f("pos", pos);
        f("pos1", pos1);
        f("tape_Collider", tape_Collider);
    }
    void methods(Methods& m) override { m("SceneLoad", &Maping::SceneLoad, sceneNumbers()); }
    std::optional<FieldFault> validate() const override;  // an entry for every measurement of both roads
    void start() override;

    void OnTouchBegin() override;
    void OnDragCollision(SceneObject& tmp, SceneObject* other, bool isTrue);
    void SceneLoad(int scene);           // Next: through the loading screen to the road's cutting scene

    std::vector<ObjRef> buttons;         // buttons[0] is Next
    std::string pad_Sprite;              // the pad's picture on the saree road
    ObjRef pad;
    ObjRef inch_Tap;                     // the tape case, named "InchTape"
    ObjRef tap;                          // the fixed end of the tape; child 0 is the band
    std::vector<ObjRef> pad_Items;       // marks: 0-3 maxi, 4-6 saree
    std::vector<ObjRef> lines;           // guide lines, one per measurement
    std::vector<Vec2> tape_Sca1e;        // the band's scale at the end: 0-3 maxi, 4-6 saree
    std::vector<Vec2> tape_pos;          // where the fixed end goes for measurement k >= 1
    std::vector<Vec3> tape_rot;
    std::vector<Vec2> pos;               // where the case starts measurement k
    std::vector<Vec2> pos1;              // where it ends: 0-3 maxi, 4-6 saree
    ObjRef tape_Collider;                // the target zone

protected:
    void onPickedUp(SceneObject& obj, SceneObject* other) override;
    void onDragMoved() override;

private:
    static bool sareeRoad();
    void measure(SceneObject& tmp);
    void runTape(ObjRef tmp, int j);
    void markEnd(ObjRef tmp, int j);
    void returnTape(ObjRef tmp);
    void finishMeasurement(ObjRef tmp);
    SceneObject* band() const { return tap ? tap->child(0) : nullptr; }
};

}  // namespace thimble
