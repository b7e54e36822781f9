#pragma once
// Whether a popup that holds the game is open (the rate-us popup): play behind it waits.
// The popup counts as open while it is shown, so a popup destroyed with its scene is closed.
#include "platform/object.h"

namespace thimble {

class ModalPopup {
public:
    static bool isOpen();
    static void opened(SceneObject& popup);  // on show from now on
private:
    static inline ObjRef popup_;
};

}  // namespace thimble
