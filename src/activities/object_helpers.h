#pragma once
// Small helpers the activities share. Much of an activity's progress lives in the
// enabled flags of its objects' parts, which these switch.
#include <vector>

#include "platform/list_entry.h"
#include "platform/object.h"
#include "platform/sprite_view.h"

namespace thimble {

// Enables or disables the object's first component of type T; nothing without the object or T.
template <class T>
void setEnabled(SceneObject* obj, bool on) {
    if (!obj) return;
    if (T* c = obj->get<T>()) c->enabled = on;
}
template <class T>
void setEnabled(const ObjRef& obj, bool on) { setEnabled<T>(obj.get(), on); }

// The object's SpriteView, or nullptr.
inline SpriteView* spriteOf(const ObjRef& obj) { return obj ? obj->get<SpriteView>() : nullptr; }

inline void tint(const ObjRef& obj, Rgba colour) {
    if (SpriteView* s = spriteOf(obj)) s->tint = colour;
}

// Shows or hides entry i of a list of objects; nothing when the list is too short or the entry is none.
inline void showAt(const std::vector<ObjRef>& list, int i, bool on) {
    if (SceneObject* obj = objectAt(list, i)) obj->SetActive(on);
}

}  // namespace thimble
