/*
 * Setters that report a changed place only when the value really differs and the sprite is
 * attached to an object.
 */
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(SpriteView);

void SpriteView::setSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    if (attached()) object().placeChanged();
}

void SpriteView::setPivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    if (attached()) object().placeChanged();
}

}  // namespace thimble
