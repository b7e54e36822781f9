#include "activities/stitching.h"

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(Stitching);

void Stitching::fields(Fields& f) {
    sharedFields(f);
    f("screen1", screen1);
    f("screen2", screen2);
    f("screen3", screen3);
    f("BodyCloth", BodyCloth);
}

std::optional<FieldFault> Stitching::validate() const {
    for (size_t i = 0; i < BodyCloth.size(); ++i)
        if (auto fault = seamFault(BodyCloth[i], "BodyCloth[" + std::to_string(i) + "]")) return fault;
    return std::nullopt;
}

// The first piece takes the dress's body colour, every later one its skirt colour.
void Stitching::tintPieces() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (size_t i = 0; i < BodyCloth.size(); ++i) {
        if (!BodyCloth[i]) continue;
        if (auto* sprite = BodyCloth[i]->get<SpriteView>()) sprite->tint = i == 0 ? gm->body_color : gm->skirt_color;
    }
}

// A touch on both the cloth and a piece starts the feeding and holds the piece; of the
// pieces, every one is tested and the last hit wins.
void Stitching::OnTouchBegin() {
    updateLocation();
    if (GameController::stop) return;
    if (hit(cloth)) takeCloth();
    for (const ObjRef& piece : BodyCloth)
        if (hit(piece)) takePiece(*piece);
}

void Stitching::onScreenShown(SceneObject& screen) {
    if (auto* box = screen.get<HitBox>()) box->enabled = true;
}

}  // namespace thimble
