#include "activities/dress_tint.h"

#include "activities/object_helpers.h"
#include "frame/game_manager.h"

namespace thimble {

THIMBLE_COMPONENT(DressTint);

void DressTint::start() {
    GameManager* gm = GameManager::Instance();
    SpriteView* s = object().get<SpriteView>();
    if (gm && s) s->tint = skirt ? gm->skirt_color : gm->body_color;
}

}  // namespace thimble
