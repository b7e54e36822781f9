#pragma once
// Scene 4: the child drags the iron over the creased cloth; every stroke fades the
// creased layer a little until the smooth cloth below shows. Played twice per visit:
// the body cloth, then (after Next) the skirt cloth.
#include <vector>

#include "frame/drag_cycle.h"
#include "platform/engine.h"
#include "platform/methods.h"
#include "platform/particle_effect.h"
#include "platform/registry.h"

namespace thimble {

class Iron : public DragCycle {
public:
    THIMBLE_TYPE(Iron)
    void fields(Fields& f) override {
        f("fader", fader);
        f("buttons", buttons);
        f("iron", iron);
        f("body_Cloth", body_Cloth);
        f("skirt_Cloth", skirt_Cloth);
        f("steam", steam);
    }
    void methods(Methods& m) override { m("SceneLoad", &Iron::SceneLoad, sceneNumbers()); }
    void start() override;

    void OnTouchBegin() override;
    void IronProcessing(bool isTrue);  // one fade step, or the end of the stage
    void SceneLoad(int scene);         // Next: the second stage, or on to `scene`

    // The iron stays on the cloth while ironing.
    static constexpr float kMinX = -3.38f, kMaxX = 3.73f, kMinY = -1.42f, kMaxY = 1.0f;
    // A frame in which the iron moves further than this starts a stroke.
    static constexpr float kStrokeDistance = 0.05f;

    ObjRef fader;
    std::vector<ObjRef> buttons;       // buttons[0] is Next
    ObjRef iron;                       // named "Iron"
    ObjRef body_Cloth;                 // the creased layer: its tint's alpha is the ironing left to do
    ObjRef skirt_Cloth;                // the smooth layer below it
    CompRef<ParticleEffect> steam;     // puffs at every stroke; rides on the iron

protected:
    void afterPoll() override;
    void moveSelected(SceneObject& obj) override;
    void onReturned(SceneObject& obj) override;

private:
    float creaseLeft() const;          // the creased layer's alpha
    void tintCloths(Rgba colour);
    static void showNetHint();

    Vec3 iron_Position;
    bool isIron = false;               // ironing is running
    bool isComplete = false;           // this movement of the iron has already faded once
};

}  // namespace thimble
