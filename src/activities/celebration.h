#pragma once
// The finish of a dress: the model turns once on its stand, confetti rains and the room
// applauds, for about 2.5 s, and then the game goes where the child asked. A tap anywhere
// skips it (a touch catcher over the whole view, shown while it plays).
#include <functional>

#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/particle_effect.h"
#include "platform/registry.h"

namespace thimble {

class Celebration : public Component {
public:
    THIMBLE_TYPE(Celebration)
    void fields(Fields& f) override {
        f("model", model);
        f("confetti", confetti);
        f("skip", skip);
        f("applause", applause, atLeast(0));
        f("seconds", seconds, within(0.1, 10));
        f("turnSeconds", turnSeconds, within(0.1, 10));
    }
    void methods(Methods& m) override { m("Skip", &Celebration::Skip); }
    void update() override;

    // Starts it; `then` runs once when it ends or is skipped.
    void play(std::function<void()> then);
    void Skip();  // bound to the touch catcher
    bool playing() const { return playing_; }

    ObjRef model;                      // turns about its upright axis
    CompRef<ParticleEffect> confetti;
    ObjRef skip;                       // the touch catcher
    int applause = 11;                 // index into the game manager's other_Sound
    float seconds = 2.5f;
    float turnSeconds = 1.6f;

private:
    void finish();

    std::function<void()> then_;
    bool playing_ = false;
    float elapsed_ = 0;
    Vec3 rest_;                        // the model's rotation before it turned
};

}  // namespace thimble
