#pragma once
// Tints the object's sprite with one of the two colours chosen in the dress catalogue
// when its scene starts, so a cloth laid out in a scene shows the dress being made.
#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class DressTint : public Component {
public:
    THIMBLE_TYPE(DressTint)
    void fields(Fields& f) override { f("skirt", skirt); }
    void start() override;

    bool skirt = false;  // the skirt colour instead of the body colour
};

}  // namespace thimble
