/*
 * Records the look and order of each sprite below the figure in awake(), then treats a dress as
 * the differences from that record. worn() collects the differences and wear() applies them, so
 * awake() has to run first. hang() also notes whether the stand is shown, and a later wear() keeps
 * to it.
 */
#include "frame/dress_figure.h"

#include <algorithm>
#include <functional>

#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(DressFigure);

namespace {

PartLook lookOf(const SceneObject& o, const SpriteView& s) { return {s.sprite, keptTint(s.tint), o.activeSelf()}; }

}  // namespace

void DressFigure::awake() {
    parts_.clear();
    std::function<void(SceneObject&, const std::string&)> walk = [&](SceneObject& o, const std::string& path) {
        for (auto& child : o.children()) {
            const std::string at = path.empty() ? child->name() : path + "/" + child->name();
            // The path is the key, so siblings with sprites need different names, or the later one
            // replaces the earlier.
            if (SpriteView* s = child->get<SpriteView>()) parts_[at] = {ObjRef(child.get()), lookOf(*child, *s), s->order};
            walk(*child, at);
        }
    };
    walk(object(), "");
}

KeptDress DressFigure::worn() const {
    KeptDress dress;
    dress.road = road;
    for (const auto& [path, part] : parts_) {
        SceneObject* o = part.object.get();
        SpriteView* s = o ? o->get<SpriteView>() : nullptr;
        if (!s) continue;
        const PartLook now = lookOf(*o, *s);
        if (!(now == part.authored)) dress.parts[path] = now;
    }
    return dress;
}

void DressFigure::wear(const KeptDress& dress) {
    for (const auto& [path, part] : parts_) {
        SceneObject* o = part.object.get();
        SpriteView* s = o ? o->get<SpriteView>() : nullptr;
        if (!s) continue;
        const auto kept = dress.parts.find(path);
        // A part the dress does not list goes back to its authored look, which clears what was
        // worn before.
        const PartLook& look = kept == dress.parts.end() ? part.authored : kept->second;
        s->sprite = look.sprite;
        s->tint = look.tint;
        o->SetActive(look.shown && (standShown_ || !isStand(path)));
    }
}

void DressFigure::hang(const std::string& layer, int order, bool withStand) {
    for (const auto& [path, part] : parts_) {
        SceneObject* o = part.object.get();
        SpriteView* s = o ? o->get<SpriteView>() : nullptr;
        if (!s) continue;
        s->sortingLayer = layer;
        // Adding to the authored order keeps repeated calls from piling up: a part authored at 3
        // and hung at 100 gets 103 each time.
        s->order = order + part.order;
        if (isStand(path)) o->SetActive(withStand);
    }
    standShown_ = withStand;
}

bool DressFigure::isStand(const std::string& path) const {
    return std::find(stand.begin(), stand.end(), path) != stand.end();
}

}  // namespace thimble
