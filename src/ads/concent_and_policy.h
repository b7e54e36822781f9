#pragma once
// A consent panel for scenes that ask for advertising consent themselves: shown until
// the player answers once; the answer is kept under "ConsentSet" and advertising
// starts either way.
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class ConcentAndPolicy : public Component {
public:
    THIMBLE_TYPE(ConcentAndPolicy)
    void fields(Fields& f) override {
        f("consentPanel", consentPanel);
        f("privacyPanel", privacyPanel);
    }
    void methods(Methods& m) override {
        m("Accept", &ConcentAndPolicy::Accept);
        m("Decline", &ConcentAndPolicy::Decline);
        m("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy);
        m("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
    }
    void start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

    ObjRef consentPanel;  // the consent question with its accept and decline controls
    ObjRef privacyPanel;  // the privacy policy text

private:
    void answer(int consent);
};

}  // namespace thimble
