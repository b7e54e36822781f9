#pragma once
// Holds an object to a corner or an edge of the real screen. The object is authored for the
// 11.25 x 7.5 play area; on a wider or taller screen it moves with its corner, keeping the
// distance it has to that corner of the play area ("top-right": the gear stays at the edge
// of a wide phone). "fill" stretches the object's picture over the whole screen instead (a
// shade or a fader). The engine places every anchor before input is read and before drawing.
#include <optional>
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace thimble {

class ScreenAnchor : public Component {
public:
    THIMBLE_TYPE(ScreenAnchor)
    void fields(Fields& f) override { f("anchor", anchor); }
    std::optional<FieldFault> validate() const override;

    void place(Vec2 viewSize);  // the world units the screen shows now

    std::string anchor = "top-right";  // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right, fill

private:
    Vec2 applied_{0, 0};       // how far this anchor has moved its object so far
    Vec2 filled_{0, 0};        // the screen size a fill last stretched to
};

}  // namespace thimble
