// What the page (and the browser test) may ask the running game: its state as JSON,
// the same facts as the script runner's dump, the active scene alone and one object's aim,
// cheap enough to ask at every frame (the browser benchmark does).
#include <emscripten.h>

#include <string>

#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/state_dump.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* thimble_state() {
    static std::string text;
    text = thimble::hasEngine() ? thimble::stateJson(thimble::engine()).dump() : "null";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int thimble_scene() { return thimble::hasEngine() ? thimble::engine().activeScene() : -1; }

// Where a finger goes for the object at `path` ("Root/Child"): [x, y, shown, touchable], the
// centre of its hit box (else its position), whether it is shown in the hierarchy and whether
// its hit box (if any) is on; null when there is no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* thimble_aim(const char* path) {
    static std::string text;
    thimble::SceneObject* o = thimble::hasEngine() ? thimble::engine().find(path) : nullptr;
    if (!o) return "null";
    thimble::Vec3 p = o->position();
    double x = p.x, y = p.y;
    bool touchable = true;
    if (auto* hb = o->get<thimble::HitBox>()) {
        thimble::Box b = hb->bounds();
        x = (b.min.x + b.max.x) / 2.0;
        y = (b.min.y + b.max.y) / 2.0;
        touchable = hb->enabled;
    }
    auto flag = [](bool v) { return v ? "true" : "false"; };
    text = "[" + std::to_string(x) + "," + std::to_string(y) + "," + flag(o->activeInHierarchy()) + "," + flag(touchable) + "]";
    return text.c_str();
}
