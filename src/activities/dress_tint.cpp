/*
 * Reads the chosen colour once at start, so later changes don't reach the sprite; without a
 * manager or sprite nothing is tinted.
 */
#include "activities/dress_tint.h"

#include "frame/game_manager.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(DressTint);

void DressTint::start() {
    GameManager* gm = GameManager::Instance();
    SpriteView* s = object().get<SpriteView>();
    if (gm && s) s->tint = skirt ? gm->skirt_color : gm->body_color;
}

}  // namespace thimble
