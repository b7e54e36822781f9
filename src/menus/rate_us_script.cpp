#include "menus/rate_us_script.h"

#include "frame/game_controller.h"
#include "frame/store_link.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(RateUsScript);

void RateUsScript::start() {
    if (!isCounterBased) return;
    if (iterationCounter == 1) ShowRateUsPopUp();
    if (--iterationCounter <= 0) iterationCounter = afterHowMuchIteration;
}

void RateUsScript::ShowRateUsPopUp() {
    if (engine().settings().GetInt(IS_WE_RATED) != 0 || engine().networkReachability() == 0) return;
    if (!blackTexture) return;
    blackTexture->catchTouches = true;  // nothing behind the shade can be touched from now on
    ObjRef popUp = rateUsPopUp;
    engine().tweens().color(*blackTexture, {0, 0, 0, 0.5f}, 0.3f).onComplete([popUp] {
        if (popUp) popUp->show();
        engine().time().timeScale = 0;
    });
}

void RateUsScript::rateUsButton() {
    engine().time().timeScale = 1;
    CompRef<RateUsScript> self(this);
    ParentalGate::through(
        parentalGate,
        [self, link = storeLink(rateUsLink)] {
            engine().settings().SetInt(IS_WE_RATED, 1);
            engine().openUrl(link);
            if (self) self->HideRateUs();
        },
        [self] {
            if (self) self->HideRateUs();  // unanswered: back to the game, nothing stored
        });
}

void RateUsScript::WillRateUsLaterButton() {
    engine().time().timeScale = 1;
    HideRateUs();
}

void RateUsScript::HideRateUs() {
    GameController::isRate_US = true;
    if (blackTexture) {
        blackTexture->catchTouches = false;
        engine().tweens().color(*blackTexture, {1, 1, 1, 0}, 0.3f);
    }
    if (rateUsCanvas) rateUsCanvas->hide();
    if (rateUsPopUp) rateUsPopUp->hide();
}

}  // namespace thimble
