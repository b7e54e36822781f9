#pragma once
// Asks the player to rate the game every few starts of its scene, while online,
// until the player has rated it once. The game pauses while the popup is up.
#include <string>

#include "platform/fields.h"
#include "platform/methods.h"
#include "menus/parental_gate.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace thimble {

class RateUsScript : public Component {
public:
    THIMBLE_TYPE(RateUsScript)
    void fields(Fields& f) override {
        f("rateUsLink", rateUsLink);
        f("blackTexture", blackTexture);
        f("rateUsCanvas", rateUsCanvas);
        f("rateUsPopUp", rateUsPopUp);
        f("isCounterBased", isCounterBased);
        f("afterHowMuchIteration", afterHowMuchIteration);
        f("parentalGate", parentalGate);
    }
    void methods(Methods& m) override {
        m("ShowRateUsPopUp", &RateUsScript::ShowRateUsPopUp);
        m("rateUsButton", &RateUsScript::rateUsButton);
        m("WillRateUsLaterButton", &RateUsScript::WillRateUsLaterButton);
    }
    void awake() override { instance = CompRef<RateUsScript>(this); }
    void start() override;

    void ShowRateUsPopUp();
    void rateUsButton();
    void WillRateUsLaterButton();

    static constexpr const char* IS_WE_RATED = "IsWeRated";
    static inline CompRef<RateUsScript> instance;  // the newest popup
    static inline int iterationCounter = 0;       // counts down the starts of this run

    std::string rateUsLink;
    CompRef<UiImage> blackTexture;
    ObjRef rateUsCanvas;
    ObjRef rateUsPopUp;
    bool isCounterBased = false;
    int afterHowMuchIteration = 4;
    CompRef<ParentalGate> parentalGate;  // a grown-up answers before the rating is stored and the link opens

private:
    void HideRateUs();
    void liftShade();
};

}  // namespace thimble
