/*
 * Plays a timed finish: play() keeps a callback and starts the effects, update() turns the model,
 * and finish(), reached by time or by Skip(), puts everything back and calls back.
 */
#include "activities/celebration.h"

#include <cmath>

#include "frame/game_manager.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(Celebration);

void Celebration::play(std::function<void()> then) {
    if (playing_) return;
    then_ = std::move(then);
    playing_ = true;
    elapsed_ = 0;
    if (model) rest_ = model->localRotation();
    if (skip) skip->show();
    if (confetti) confetti->Play();
    if (GameManager* manager = GameManager::Instance()) manager->OtherSound(applause);
}

void Celebration::update() {
    if (!playing_) return;
    elapsed_ += engine().time().deltaTime;
    if (model) {
        // Eased in and out, so the turn starts and ends gently on the stand.
        const float t = std::min(elapsed_ / turnSeconds, 1.f);
        // A quarter of the way through, t = 0.25 gives 0.156, about 56 degrees.
        const float eased = t * t * (3 - 2 * t);
        model->setLocalRotation({rest_.x, rest_.y + 360 * eased, rest_.z});
    }
    if (elapsed_ >= seconds) finish();
}

void Celebration::Skip() {
    if (playing_) finish();
}

void Celebration::finish() {
    playing_ = false;
    if (model) model->setLocalRotation(rest_);
    if (skip) skip->hide();
    if (confetti) confetti->Stop();
    // Moved out before it runs, so a callback that calls play() again does not lose its new one.
    if (auto then = std::move(then_)) then();
}

}  // namespace thimble
