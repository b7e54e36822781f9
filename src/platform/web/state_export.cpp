// What the page (and the browser test) may ask the running game: its state as JSON,
// the same facts as the script runner's dump, and the active scene alone, cheap enough to
// ask at every frame (the browser benchmark does).
#include <emscripten.h>

#include <string>

#include "platform/engine.h"
#include "platform/state_dump.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* thimble_state() {
    static std::string text;
    text = thimble::hasEngine() ? thimble::stateJson(thimble::engine()).dump() : "null";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int thimble_scene() { return thimble::hasEngine() ? thimble::engine().activeScene() : -1; }
