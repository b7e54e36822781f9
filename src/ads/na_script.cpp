/*
 * Lets the first copy to wake claim the instance pointer; a copy that wakes while it is set is
 * destroyed.
 */
#include "ads/na_script.h"

#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(NAScript);

NAScript::~NAScript() {
    // A discarded duplicate passes through here too and must leave the survivor's pointer alone.
    if (instance == this) instance = nullptr;
}

void NAScript::awake() {
    if (instance == nullptr) {
        engine().dontDestroyOnLoad(object());
        instance = this;
    } else {
        engine().destroy(object());
    }
}

}  // namespace thimble
