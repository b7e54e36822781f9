#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(HitBox);

}  // namespace thimble
