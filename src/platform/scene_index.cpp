/*
 * Sorts the components of the object trees into flat lists by a depth-first walk, an object's own
 * before its children's. refresh() fills the lists anew when the shape version has moved on;
 * dropStarted() and dropIdle() shrink two of them in between without a walk.
 */
#include "platform/scene_index.h"

#include <algorithm>

#include "platform/hit_box.h"
#include "platform/particle_effect.h"
#include "platform/screen_anchor.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

void SceneIndex::refresh(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    // The version is the whole test: other roots under an unchanged version still give the old
    // lists.
    if (shape_ == SceneObject::shapeVersion()) return;
    shape_ = SceneObject::shapeVersion();
    unstarted.clear();
    updating.clear();
    hitBoxes.clear();
    drawables.clear();
    canvases.clear();
    anchors.clear();
    for (const auto& r : roots) add(*r, false);
}

void SceneIndex::add(const SceneObject& o, bool inCanvas) {
    // Below a listed canvas, further canvases, sprites and particles are left out, but hit boxes,
    // anchors and the start and update lists still take their components.
    if (!inCanvas)
        if (const UiCanvas* c = o.get<UiCanvas>()) {
            canvases.push_back(c);
            inCanvas = true;  // its subtree draws with the canvas
        }
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->started()) unstarted.push_back(comp);
        if (comp->updatesEachFrame()) updating.push_back(comp);
        if (auto* hb = dynamic_cast<HitBox*>(comp)) hitBoxes.push_back(hb);
        if (auto* a = dynamic_cast<ScreenAnchor*>(comp)) anchors.push_back(a);
        if (inCanvas) continue;
        if (auto* s = dynamic_cast<const SpriteView*>(comp)) drawables.push_back({s, nullptr});
        else if (auto* p = dynamic_cast<const ParticleEffect*>(comp)) drawables.push_back({nullptr, p});
    }
    for (const auto& ch : o.children()) add(*ch, inCanvas);
}

void SceneIndex::dropStarted() {
    std::erase_if(unstarted, [](const Component* c) { return c->started(); });
}

void SceneIndex::dropIdle() {
    std::erase_if(updating, [](const Component* c) { return !c->updatesEachFrame(); });
}

}  // namespace thimble
