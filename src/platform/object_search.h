#pragma once
// Components by type over whole object trees, in hierarchy order, for the engine's finds
// and for hit tests that walk the scene without an engine.
#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace thimble {

using Roots = std::vector<std::shared_ptr<SceneObject>>;

// The first T on an active object whose ancestors are active too.
template <class T>
T* firstOfType(const Roots& roots) {
    T* found = nullptr;
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!o.activeSelf() || o.destroyed()) return false;
        if (auto* t = o.get<T>()) { found = t; return true; }
        for (auto& c : o.children()) if (walk(*c)) return true;
        return false;
    };
    for (auto& r : roots) if (walk(*r)) break;
    return found;
}

// Every T, each object's in component order; below a hidden object only with `includeHidden`.
template <class T>
std::vector<T*> allOfType(const Roots& roots, bool includeHidden = false) {
    std::vector<T*> out;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if ((!includeHidden && !o.activeSelf()) || o.destroyed()) return;
        for (auto& c : o.components()) if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& c : o.children()) walk(*c);
    };
    for (auto& r : roots) walk(*r);
    return out;
}

}  // namespace thimble
