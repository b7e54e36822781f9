#pragma once
// Keeps its object alive across scene changes; a later copy removes itself.
#include "platform/registry.h"

namespace thimble {

class NAScript : public Component {
public:
    THIMBLE_TYPE(NAScript)
    ~NAScript() override;
    void awake() override;

    static inline NAScript* instance = nullptr;
};

}  // namespace thimble
