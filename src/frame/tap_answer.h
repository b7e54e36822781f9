#pragma once
// The wordless answer to a tap on something that cannot be used now: the object wiggles
// and a soft sound plays, so a child learns that the game heard them. It answers within
// the object's HitBox (read even while the box is off) and changes nothing the game keeps:
// the wiggle ends where it began, and it gives way at once when anything else turns the
// object.
#include <vector>

#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class TapAnswer : public Component {
public:
    THIMBLE_TYPE(TapAnswer)
    void fields(Fields& f) override {
        f("sound", sound, atLeast(0));
        f("whileOff", whileOff);
        f("until", until);
        f("angle", angle, within(0, 45));
        f("seconds", seconds, within(0.05, 3));
    }
    std::optional<FieldFault> validate() const override;
    void update() override;

    int sound = 10;              // index into the game manager's other_Sound
    bool whileOff = true;        // answers only while its own HitBox is off
    std::vector<ObjRef> until;   // once any of these is in play, the object is in use: no answer
    float angle = 8;             // degrees of the first swing
    float seconds = 0.45f;       // the whole wiggle

private:
    bool answers() const;
    void wiggle();

    bool wiggling_ = false;
    float elapsed_ = 0;
    float baseZ_ = 0, lastZ_ = 0;
};

}  // namespace thimble
