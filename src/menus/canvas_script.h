#pragma once
// Binds the screen-space canvas on its own object to the main camera.
#include "platform/registry.h"

namespace thimble {

class CanvasScript : public Component {
public:
    THIMBLE_TYPE(CanvasScript)
    void awake() override;
};

}  // namespace thimble
