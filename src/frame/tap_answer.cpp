/*
 * Each frame update() looks for a press that answers() accepts, restarts the wiggle's clock and
 * plays the sound; wiggle() then turns the object about z until the clock runs out. lastZ_ links
 * the frames: it holds the angle written last, so a different one read back ends the wiggle.
 */
#include "frame/tap_answer.h"

#include <cmath>

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(TapAnswer);

namespace {
constexpr float kSwings = 3;  // back-and-forth swings in one wiggle
}

std::optional<FieldFault> TapAnswer::validate() const {
    if (!object().get<HitBox>()) return FieldFault{"type", "a TapAnswer answers within its object's HitBox, and there is none"};
    return std::nullopt;
}

bool TapAnswer::answers() const {
    const HitBox* box = object().get<HitBox>();
    if (!box || !object().inPlay() || (whileOff && box->enabled)) return false;
    if (GameController::stop || GameManager::is_Setting) return false;
    for (const ObjRef& busy : until)
        if (busy && busy->inPlay()) return false;
    return box->bounds().contains(engine().pointerWorld());
}

void TapAnswer::update() {
    if (engine().pointer().pressed && answers()) {
        // A tap in mid-wiggle keeps the first rest angle; taking the tilt of that moment would
        // leave the object crooked.
        if (!wiggling_) baseZ_ = lastZ_ = object().localRotation().z;
        wiggling_ = true;
        elapsed_ = 0;
        if (GameManager* manager = GameManager::Instance()) manager->OtherSound(sound);
    }
    if (wiggling_) wiggle();
}

void TapAnswer::wiggle() {
    Vec3 rotation = object().localRotation();
    // Something else turned the object (a step began): it is theirs now.
    if (rotation.z != lastZ_) {
        wiggling_ = false;
        return;
    }
    elapsed_ += engine().time().deltaTime;
    const float t = std::min(elapsed_ / seconds, 1.f);
    // The factor 1 - t shrinks the swings: with angle 8 and t = 0.25 the sine is -1 and the offset
    // -6 degrees.
    rotation.z = baseZ_ + angle * (1 - t) * std::sin(2 * 3.14159265f * kSwings * t);
    if (t >= 1) {
        rotation.z = baseZ_;
        wiggling_ = false;
    }
    lastZ_ = rotation.z;
    object().setLocalRotation(rotation);
}

}  // namespace thimble
