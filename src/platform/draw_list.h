#pragma once
// What one frame shows, in drawing order: the engine builds it, backends draw or record it.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace thimble {

struct DrawItem {
    enum class Kind { Sprite, Rect, Text };
    Kind kind = Kind::Sprite;
    std::string image;      // sprite file for sprites and pictures
    std::string text;       // for text
    Vec2 center;            // world units
    Vec2 size;              // world units (signed: negative mirrors)
    float rotation = 0;     // degrees, counter-clockwise
    Rgba tint;
    float fontSize = 0;     // text line height in world units
    float wrapWidth = 0;    // text wrap width, 0 for one line
    bool bold = false;
    bool ui = false;        // drawn above the world
    std::string layer;      // sorting layer, for tests
    std::string object;     // name of the object it came from, for tests
};

using DrawList = std::vector<DrawItem>;

class SceneObject;

// Every sprite and text these objects and their descendants can show, hidden ones too, each
// at the size it is drawn at: what a backend prepares before a scene is shown.
DrawList spritesOf(const std::vector<std::shared_ptr<SceneObject>>& roots);

}  // namespace thimble
