/*
 * Asks multiplications on a number pad and runs one of two callbacks with the outcome. Open stores
 * the callbacks and shows the panel, the pad keys edit the typed text, and Ok compares it with the
 * product. Ok and Close both end in finish, which hides the panel before it runs a callback. The
 * lock time is shared by all gates, so a wrong answer at one shuts the others too.
 */
#include "menus/parental_gate.h"

#include <algorithm>
#include <cmath>

#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "menus/fill_in.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(ParentalGate);

void ParentalGate::start() {
    if (panel) panel->SetActive(false);
}

void ParentalGate::update() {
    if (isOpen() && engine().backReleased()) Close();
}

void ParentalGate::through(const CompRef<ParentalGate>& gate, std::function<void()> passed,
                           std::function<void()> failed) {
    if (gate) gate->Open(std::move(passed), std::move(failed));
    else if (passed) passed();
}

void ParentalGate::Open(std::function<void()> passed, std::function<void()> failed) {
    // A gate that is off or has no panel lets the caller through at once, and failed is dropped.
    if (!isOn || !panel) {
        if (passed) passed();
        return;
    }
    // While locked, failed runs inside this call and the panel stays hidden.
    if (locked()) {
        refuse();
        if (failed) failed();
        return;
    }
    passed_ = std::move(passed);
    failed_ = std::move(failed);
    answered_ = 0;
    ask();
    panel->SetActive(true);
}

bool ParentalGate::isOpen() const { return panel && panel->activeSelf(); }

// A wrong answer at 100 s with a 10 s lock keeps this true until just before 110 s.
bool ParentalGate::locked() const { return engine().time().realTime < lockedUntil; }

bool ParentalGate::holdsBackKey() const { return isOpen() || closedOnFrame_ == engine().time().frameCount; }

void ParentalGate::ask() {
    // The two fields may be set in either order. With 6 and 9 the products run from 36 to 81.
    int low = std::min(smallest, largest), high = std::max(smallest, largest);
    int a = engine().random().range(low, high + 1), b = engine().random().range(low, high + 1);
    answer_ = a * b;
    typed_.clear();
    if (question) question->text = fillIn(engine().texts().text(questionKey), {std::to_string(a), std::to_string(b)});
    show();
}

void ParentalGate::Digit(int digit) {
    if (!isOpen() || digit < 0 || digit > 9) return;
    keySound();
    if (int(typed_.size()) >= maxDigits) return;
    typed_ += char('0' + digit);
    show();
}

void ParentalGate::Delete() {
    if (!isOpen()) return;
    keySound();
    if (!typed_.empty()) typed_.pop_back();
    show();
}

// Nothing typed is no answer yet, so it costs nothing.
void ParentalGate::Ok() {
    if (!isOpen()) return;
    keySound();
    if (typed_.empty()) return;
    // Compared as text, so 042 is not accepted for 42.
    if (typed_ != std::to_string(answer_)) {
        lockedUntil = engine().time().realTime + lockSeconds;
        finish(false);
        return;
    }
    // With two questions, the first right answer makes the count 1 and asks again; the second
    // makes it 2 and passes.
    if (++answered_ < questions) ask();
    else finish(true);
}

void ParentalGate::Close() {
    if (isOpen()) finish(false);
}

// Needs a panel; both callers make sure of it through isOpen.
void ParentalGate::finish(bool pass) {
    panel->SetActive(false);
    typed_.clear();
    closedOnFrame_ = engine().time().frameCount;
    // The callback is moved out and both members are cleared before it runs, so a callback that
    // opens this gate again keeps its new pair.
    auto done = pass ? std::move(passed_) : std::move(failed_);
    passed_ = failed_ = nullptr;
    if (done) done();
}

// The tapped control shakes its head: a few swings that die away.
void ParentalGate::refuse() {
    if (GameManager* gm = GameManager::Instance()) gm->OtherSound(refusalSound);
    SceneObject* control = engine().selectedObject();
    if (!control) return;
    ObjRef target(control);
    Vec3 rest = control->localRotation();
    engine().tweens().value(*control, 0, 1, 0.45f, [target, rest](float t) {
        if (!target) return;
        // Three full swings that start and end at zero: at t = 1/12 the sine is 1 and the swing is
        // 12 * 11/12 = 11.
        float swing = 12 * std::sin(t * 6 * 3.14159265f) * (1 - t);
        target->setLocalRotation({rest.x, rest.y, rest.z + swing});
    });
}

void ParentalGate::show() {
    if (entry) entry->text = typed_;
}

void ParentalGate::keySound() {
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

}  // namespace thimble
