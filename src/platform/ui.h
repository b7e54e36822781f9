#pragma once
// Screen-space controls. Canvases cover the camera's view in world units, so a
// control's position is where it appears; canvases draw above the world, by sorting
// layer and order, and their controls in hierarchy order (later siblings on top). A press that begins on a control that catches touches belongs to
// the UI until its release.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/sorting_layer.h"

namespace thimble {

class UiCanvas : public Component {
public:
    THIMBLE_TYPE(UiCanvas)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("layer", sortingLayer);
        f("order", order);
        f("renderCamera", renderCamera);
    }
    std::optional<FieldFault> validate() const override { return sortingLayerFault(sortingLayer); }
    std::string sortingLayer = "Default";
    int order = 0;
    std::string renderCamera = "Main Camera";
};

class UiImage : public Component {
public:
    THIMBLE_TYPE(UiImage)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("sprite", sprite, Asset::Sprite);
        f("color", color);
        f("size", size, atLeast(0));
        f("catchTouches", catchTouches);
    }
    Box rect() const;  // world rectangle

    std::string sprite;           // empty: a plain rectangle of `color`
    Rgba color{1, 1, 1, 1};
    Vec2 size{0, 0};              // (0, 0) is filled from the SVG at load
    bool catchTouches = true;
};

// One bound call: a method of a component found by type on a target object.
struct ClickBinding {
    ObjRef target;
    std::function<void(const MethodArg&)> call;
    MethodArg arg;
};

class UiButton : public Component {
public:
    THIMBLE_TYPE(UiButton)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("interactable", interactable);
        f("size", size, atLeast(0));
    }
    void click();                 // runs every bound call, as a finished tap does
    Box rect() const;             // the rectangle of `size` when set, else of its UiImage

    bool interactable = true;
    Vec2 size{0, 0};              // the touch area; (0, 0): its UiImage's rectangle
    std::vector<ClickBinding> onClick;  // "onClick" in scene files, bound once all objects exist
    bool pressed = false;         // drawn with the pressed look while a finger is on it
};

class UiText : public Component {
public:
    THIMBLE_TYPE(UiText)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("text", text);
        f("key", key, Asset::Text);
        f("fontSize", fontSize, within(0.01, 5));
        f("color", color);
        f("bold", bold);
        f("width", width, atLeast(0));
    }
    std::string text;
    std::string key;              // names a text in assets/texts: the loader sets `text` to it
    float fontSize = 0.5f;        // line height in world units
    Rgba color{0.29f, 0.17f, 0.31f, 1};
    bool bold = true;
    float width = 0;              // wrap width in world units; 0 means one line
};

class UiPicture : public Component {
public:
    THIMBLE_TYPE(UiPicture)
    void fields(Fields& f) override {
        f("enabled", enabled);
        f("texture", texture, Asset::Sprite);
        f("size", size, atLeast(0));
    }
    std::string texture;          // a sprite name, or an image the ads SDK hands over
    Vec2 size{1, 1};
};

// The canvas an object belongs to, or nullptr when it is not under one.
UiCanvas* canvasOf(const SceneObject& obj);

}  // namespace thimble
