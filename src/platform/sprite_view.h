#pragma once
// The drawn sprite of an object: an SVG image, a tint that multiplies into it,
// a draw size in world units and a sorting layer ("Default", or "Mold" above it).
// The pivot is the point of the sprite that sits on the object's position, in 0..1 of
// its size from the bottom-left; a bar with pivot x = 0 grows to the right.
#include <string>

#include "platform/fields.h"
#include "platform/registry.h"
#include "platform/sorting_layer.h"

namespace thimble {

class SpriteView : public Component {
public:
    THIMBLE_TYPE(SpriteView)
    void fields(Fields& f) override {
        f("sprite", sprite, Asset::Sprite);
        f("tint", tint);
        f("drawing", drawing);
        f("size", size_, atLeast(0));
        f("layer", sortingLayer);
        f("order", order);
        f("pivot", pivot_);
    }
    std::optional<FieldFault> validate() const override { return sortingLayerFault(sortingLayer); }

    // Where the picture reaches is set only through these, so the draw list, which keeps what
    // lies out of view without looking at it each frame, hears when it may reach into view.
    Vec2 size() const { return size_; }           // draw size; (0, 0) is filled from the SVG at load
    void setSize(Vec2 size);
    void setWidth(float w) { setSize({w, size_.y}); }
    Vec2 pivot() const { return pivot_; }         // the centre by default
    void setPivot(Vec2 pivot);

    // What every frame reads of every sprite comes first.
    bool drawing = true;
    int order = 0;                      // draw order inside the layer
    std::string sprite;                 // file under assets/sprites, e.g. "iron.svg"
    Rgba tint{1, 1, 1, 1};
    std::string sortingLayer = "Default";

private:
    Vec2 size_{0, 0};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace thimble
