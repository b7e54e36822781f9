#include "activities/saree_stitching.h"

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/modal_popup.h"
#include "platform/engine.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(SareeStitching);

namespace {

constexpr Vec2 kArrowOnBorder{1.9f, -0.95f};  // its tip rests on the top edge of the border strip

void tint(const ObjRef& obj, Rgba colour) {
    if (!obj) return;
    if (auto* sprite = obj->get<SpriteView>()) sprite->tint = colour;
}

}  // namespace

void SareeStitching::fields(Fields& f) {
    sharedFields(f);
    f("screen1", screen1);
    f("screen2", screen2);
    f("Body", Body);
}

void SareeStitching::tintPieces() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    tint(Body, gm->body_color);
    tint(cloth1, gm->body_color);
    tint(cloth, gm->skirt_color);
}

// The cloth waits while the rate-us popup is up. A run in which that popup was never
// closed (offline, rated already, or before its first offer) can still take the cloth.
bool SareeStitching::clothCanBeTaken() const { return GameController::isRate_US || !ModalPopup::isOpen(); }

void SareeStitching::OnTouchBegin() {
    updateLocation();
    if (GameController::stop) return;
    if (hit(cloth) && clothCanBeTaken()) {
        takeCloth();
        if (GameManager* gm = GameManager::Instance()) gm->ArrowIndecator({3.17f, -0.32f}, {0, 0, 0}, false);
    }
    if (hit(Body)) takePiece(*Body);
}

void SareeStitching::onScreenShown(SceneObject&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    tint(cloth, gm->skirt_color);
    gm->ArrowIndecator(kArrowOnBorder, {0, 0, 0}, true);
}

}  // namespace thimble
