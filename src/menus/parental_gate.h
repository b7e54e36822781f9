#pragma once
// A grown-up check before anything leaves the game: a multiplication with three large
// answers, new each time. Only right answers to `questions` questions in a row let the
// way through; a wrong answer, the close control or the back key closes the gate with
// nothing opened. Switched off (`isOn` false), the way is open at once.
#include <functional>
#include <string>
#include <vector>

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
        f("answers", answers);
        f("questionFormat", questionFormat);
        f("smallest", smallest);
        f("largest", largest);
        f("questions", questions);
    }
    void methods(Methods& m) override {
        m("Answer", &ParentalGate::Answer, 0, 2);
        m("Close", &ParentalGate::Close);
    }
    void start() override;
    void update() override;  // the back key closes an open gate

    // Runs `passed` once a grown-up has answered, or at once when the gate is off; runs
    // `failed` when the gate closes unanswered.
    void Open(std::function<void()> passed, std::function<void()> failed = {});
    void Answer(int index);  // bound to the answer controls, 0 to 2
    void Close();            // bound to the close control
    bool isOpen() const;
    int rightAnswer() const { return rightAnswer_; }  // index of the control showing the product
    // The gate is open, or the back key closed it this frame: nothing else answers the key.
    bool holdsBackKey() const;

    // Through the gate when there is one, at once otherwise.
    static void through(const CompRef<ParentalGate>& gate, std::function<void()> passed,
                        std::function<void()> failed = {});

    bool isOn = false;
    ObjRef panel;                        // shade and panel, hidden while the gate is closed
    CompRef<UiText> question;
    std::vector<CompRef<UiText>> answers;  // the labels of the three answer controls
    std::string questionFormat = "{0} x {1} = ?";
    int smallest = 6, largest = 9;       // the range of both factors
    int questions = 1;                   // right answers in a row that open the way

private:
    void ask();
    void finish(bool pass);

    int rightAnswer_ = -1;  // index in `answers` of the product
    int answered_ = 0;
    long long closedOnFrame_ = -1;
    std::function<void()> passed_, failed_;
};

}  // namespace thimble
