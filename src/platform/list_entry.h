#pragma once
// Reading lists that a scene file sets: an authored list may be shorter than the code
// expects, and an entry past its end reads as none instead of stopping the game.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace thimble {

// Entry i of the list, or nullptr when there is no such entry.
template <class T>
const T* entryAt(const std::vector<T>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}

// The object at entry i, or nullptr when there is no such entry or it is none.
inline SceneObject* objectAt(const std::vector<ObjRef>& list, int i) {
    const ObjRef* entry = entryAt(list, i);
    return entry ? entry->get() : nullptr;
}

// For a component's validate(): a fault when an authored list has fewer than `want` entries.
inline std::optional<FieldFault> tooShort(const std::string& field, size_t have, size_t want) {
    if (have >= want) return std::nullopt;
    return FieldFault{field, "expected at least " + std::to_string(want) + " entries, found " + std::to_string(have)};
}

}  // namespace thimble
