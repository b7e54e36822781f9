#pragma once
// Where the control whose click is running now sits: the sounds and sparkles of a
// press start there. Outside a click it is where the pointer is.
#include "platform/engine.h"

namespace thimble {

inline Vec2 clickedPosition() {
    SceneObject* control = engine().selectedObject();
    return control ? control->position().xy() : engine().pointerWorld();
}

}  // namespace thimble
