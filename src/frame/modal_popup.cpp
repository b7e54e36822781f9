/*
 * Remembers the latest popup and reads its live active state.
 */
#include "frame/modal_popup.h"

namespace thimble {

bool ModalPopup::isOpen() { return popup_ && popup_->activeInHierarchy(); }

void ModalPopup::opened(SceneObject& popup) { popup_ = ObjRef(popup); }

}  // namespace thimble
