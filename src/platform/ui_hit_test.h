#pragma once
// What a press at a point of the world lands on in the UI: canvases in drawing order, the
// last control or touch-catching image under the point on top; controls outside every
// canvas lie below all canvases.
#include "platform/math.h"
#include "platform/object_search.h"

namespace thimble {

class UiButton;

SceneObject* uiTopAt(const Roots& roots, Vec2 world);  // nullptr: the press goes to the world
// The enabled control that takes a press there: the top one, or the control a picture on top belongs to.
UiButton* buttonAt(const Roots& roots, Vec2 world);

}  // namespace thimble
