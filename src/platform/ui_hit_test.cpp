/*
 * Finds the object or button that a point falls on by walking the canvases in the order they are
 * drawn and letting later hits replace earlier ones. `buttonAt` starts from the result of
 * `uiTopAt` and climbs the parents to the button that owns it.
 */
#include "platform/ui_hit_test.h"

#include <algorithm>

#include "platform/sorting_layer.h"
#include "platform/ui.h"

namespace thimble {

namespace {
bool catchesAt(const SceneObject& o, Vec2 world) {
    for (auto& c : o.components()) {
        if (!c->enabled) continue;
        if (auto* img = dynamic_cast<const UiImage*>(c.get()); img && img->catchTouches && img->rect().contains(world))
            return true;
        if (auto* b = dynamic_cast<const UiButton*>(c.get()); b && b->rect().contains(world)) return true;
    }
    return false;
}

// The last object under `world` that catches touches, walking one canvas in drawing order.
void topCatcherIn(SceneObject& o, Vec2 world, SceneObject*& top) {
    // An inactive or destroyed object hides its whole subtree from the press.
    if (!o.activeSelf() || o.destroyed()) return;
    if (catchesAt(o, world)) top = &o;
    for (auto& ch : o.children())
        if (!ch->get<UiCanvas>()) topCatcherIn(*ch, world, top);
}
}  // namespace

SceneObject* uiTopAt(const Roots& roots, Vec2 world) {
    std::vector<UiCanvas*> canvases;
    for (auto* c : allOfType<UiCanvas>(roots))
        if (c->enabled) canvases.push_back(c);
    // Stable, so canvases with equal keys keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return sortKey(a->sortingLayer, a->order) < sortKey(b->sortingLayer, b->order);
    });
    SceneObject* top = nullptr;
    for (auto* c : canvases) topCatcherIn(c->object(), world, top);
    if (top) return top;
    // Reached only when no canvas caught the point; the last match wins.
    for (auto* b : allOfType<UiButton>(roots))
        if (b->enabled && !canvasOf(b->object()) && b->object().activeInHierarchy() && b->rect().contains(world))
            top = &b->object();
    return top;
}

UiButton* buttonAt(const Roots& roots, Vec2 world) {
    // What is drawn on top takes the press; a picture on a control passes it to its control.
    for (SceneObject* o = uiTopAt(roots, world); o; o = o->parent()) {
        if (auto* b = o->get<UiButton>(); b && b->enabled) return b;
        // Tested after the button, so a button on the canvas object itself still counts, but none
        // above it does.
        if (o->get<UiCanvas>()) break;
    }
    return nullptr;
}

}  // namespace thimble
