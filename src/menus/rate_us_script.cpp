#include "menus/rate_us_script.h"

#include "frame/game_controller.h"
#include "frame/modal_popup.h"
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
    // A shade without its popup would stop the game with nothing to close it.
    if (!blackTexture || !rateUsPopUp) return;
    blackTexture->catchTouches = true;  // nothing behind the shade can be touched from now on
    CompRef<RateUsScript> self(this);
    engine().tweens().color(*blackTexture, {0, 0, 0, 0.5f}, 0.3f).onComplete([self] {
        if (!self) return;
        if (!self->rateUsPopUp) {  // gone while the shade fell
            self->liftShade();
            return;
        }
        self->rateUsPopUp->show();
        ModalPopup::opened(*self->rateUsPopUp);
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
    liftShade();
    if (rateUsCanvas) rateUsCanvas->hide();
    if (rateUsPopUp) rateUsPopUp->hide();
}

void RateUsScript::liftShade() {
    if (!blackTexture) return;
    blackTexture->catchTouches = false;
    engine().tweens().color(*blackTexture, {1, 1, 1, 0}, 0.3f);
}

}  // namespace thimble
