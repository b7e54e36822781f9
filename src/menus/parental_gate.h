#pragma once
// A grown-up check before anything leaves the game or a grown-up's page opens: a typed
// answer on a number pad to a multiplication, new at every opening. Only right answers to
// `questions` questions in a row let the way through. A wrong answer closes the gate and
// keeps it shut for `lockSeconds` of real time in the whole run, so guessing gets nowhere;
// a gated control tapped meanwhile only wobbles with the soft "not yet" of the game's other
// unusable taps. The close control or the
// back key closes the gate with nothing opened. Switched off (`isOn` false), the way is open.
#include <functional>
#include <string>

#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace thimble {

class ParentalGate : public Component {
public:
    THIMBLE_TYPE(ParentalGate)
    void fields(Fields& f) override {
        f("isOn", isOn);
        f("panel", panel);
        f("question", question);
        f("entry", entry);
        f("questionKey", questionKey, Asset::Text);
        f("smallest", smallest, within(1, 99));
        f("largest", largest, within(1, 99));
        f("questions", questions, within(1, 9));
        f("lockSeconds", lockSeconds, within(0, 3600));
        f("maxDigits", maxDigits, within(1, 9));
        f("refusalSound", refusalSound, atLeast(0));
    }
    void methods(Methods& m) override {
        m("Digit", &ParentalGate::Digit, 0, 9);
        m("Delete", &ParentalGate::Delete);
        m("Ok", &ParentalGate::Ok);
        m("Close", &ParentalGate::Close);
    }
    void start() override;
    void update() override;  // the back key closes an open gate

    // Runs `passed` once a grown-up has answered, or at once when the gate is off; runs
    // `failed` when the gate closes unanswered or is still locked.
    void Open(std::function<void()> passed, std::function<void()> failed = {});
    void Digit(int digit);  // bound to the keys 0 to 9
    void Delete();          // takes back the last digit typed
    void Ok();              // checks what was typed
    void Close();           // bound to the close control
    bool isOpen() const;
    bool locked() const;    // a wrong answer was given less than `lockSeconds` ago
    int rightAnswer() const { return answer_; }  // the product the question asks for
    const std::string& typed() const { return typed_; }
    // The gate is open, or the back key closed it this frame: nothing else answers the key.
    bool holdsBackKey() const;

    // Through the gate when there is one, at once otherwise.
    static void through(const CompRef<ParentalGate>& gate, std::function<void()> passed,
                        std::function<void()> failed = {});

    bool isOn = false;
    ObjRef panel;                   // shade, panel and pad, hidden while the gate is closed
    CompRef<UiText> question;
    CompRef<UiText> entry;          // shows the digits typed so far
    std::string questionKey;        // the question's text: {0} and {1} the factors
    int smallest = 6, largest = 9;  // the range of both factors
    int questions = 1;              // right answers in a row that open the way
    float lockSeconds = 10;
    int maxDigits = 3;              // further digits are ignored
    int refusalSound = 10;          // the other_Sound clip a locked gate answers with: the soft "not yet"

    // The real time until which every gate stays shut; one lock for the whole run.
    static inline double lockedUntil = 0;

private:
    void ask();
    void finish(bool pass);
    void refuse();  // the gentle answer of a locked gate
    void show();    // the typed digits into `entry`
    void keySound();

    int answer_ = -1;
    int answered_ = 0;
    std::string typed_;
    long long closedOnFrame_ = -1;
    std::function<void()> passed_, failed_;
};

}  // namespace thimble
