/*
 * Holds back an action until multiplication questions are answered. Open() stores the two
 * callbacks, asks and shows the panel; Answer() asks again or ends, and Close() ends it early.
 * Both endings go through finish(), which runs one callback at most. Whether the gate is open is
 * read from the panel itself, not from a separate flag.
 */
#include "menus/parental_gate.h"

#include <algorithm>
#include <array>

#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(ParentalGate);

namespace {

// Replaces the first occurrence of each key; a format without a key is left as it is.
std::string format(std::string text, int a, int b) {
    auto put = [&text](const std::string& key, int value) {
        auto at = text.find(key);
        if (at != std::string::npos) text.replace(at, key.size(), std::to_string(value));
    };
    put("{0}", a);
    put("{1}", b);
    return text;
}

}  // namespace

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
    if (!isOn || !panel) {
        if (passed) passed();
        return;
    }
    passed_ = std::move(passed);
    failed_ = std::move(failed);
    answered_ = 0;
    ask();
    panel->SetActive(true);
}

bool ParentalGate::isOpen() const { return panel && panel->activeSelf(); }

bool ParentalGate::holdsBackKey() const { return isOpen() || closedOnFrame_ == engine().time().frameCount; }

// Both factors from the range; the two wrong answers are neighbouring products, so no
// answer stands out by its size.
void ParentalGate::ask() {
    // The bounds may be set in either order. The upper end of range() is exclusive, hence high +
    // 1.
    int low = std::min(smallest, largest), high = std::max(smallest, largest);
    int a = engine().random().range(low, high + 1), b = engine().random().range(low, high + 1);
    std::array<int, 3> values{a * b, a * (b + 1), (a + 1) * b};
    if (engine().random().range(0, 2) == 0) values[1] = a * (b - 1);
    // Equal factors can make the wrong answers coincide: 7 x 7 gives 49, 56, 56, so the last
    // becomes 6 * 7 = 42.
    if (values[1] == values[2]) values[2] = (a - 1) * b;
    rightAnswer_ = engine().random().range(0, 3);
    // The product starts at index 0 and trades places with the drawn index.
    std::swap(values[0], values[rightAnswer_]);
    if (question) question->text = format(questionFormat, a, b);
    for (size_t i = 0; i < answers.size() && i < values.size(); ++i)
        if (answers[i]) answers[i]->text = std::to_string(values[i]);
}

void ParentalGate::Answer(int index) {
    if (!isOpen()) return;
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
    if (index != rightAnswer_) {
        finish(false);
        return;
    }
    // With `questions` at 2, the first right answer counts 1 and asks again; the second counts 2
    // and passes.
    if (++answered_ < questions) ask();
    else finish(true);
}

void ParentalGate::Close() {
    if (isOpen()) finish(false);
}

void ParentalGate::finish(bool pass) {
    panel->SetActive(false);
    closedOnFrame_ = engine().time().frameCount;
    // The callbacks are moved out and cleared before the call, so one that opens the gate again
    // does not have its new callbacks wiped.
    auto done = pass ? std::move(passed_) : std::move(failed_);
    passed_ = failed_ = nullptr;
    if (done) done();
}

}  // namespace thimble
