/*
 * On awake, names the render camera; an object without a UiCanvas is skipped.
 */
#include "menus/canvas_script.h"

#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(CanvasScript);

void CanvasScript::awake() {
    if (auto* canvas = object().get<UiCanvas>()) canvas->renderCamera = "Main Camera";
}

}  // namespace thimble
