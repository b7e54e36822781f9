#include "platform/sprite_view.h"

namespace thimble {
THIMBLE_COMPONENT(SpriteView);
}  // namespace thimble
