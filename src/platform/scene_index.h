#pragma once
// The components of the scene in hierarchy order, sorted by what the frame does with them,
// so that each step of the frame walks a short list instead of every object. The lists are
// made again only after an object tree changed shape; whether an entry is shown, enabled
// or destroyed is for the frame to ask each time.
#include <memory>
#include <vector>

#include "platform/object.h"

namespace thimble {

class HitBox;
class ParticleEffect;
class ScreenAnchor;
class SpriteView;
class UiCanvas;

class SceneIndex {
public:
    // Lists `roots` again if any tree changed shape since the last call.
    void refresh(const std::vector<std::shared_ptr<SceneObject>>& roots);
    unsigned long long listing() const { return shape_; }  // changes each time the lists are made again

    // What the world draws, outside every canvas: one of the two is set.
    struct Drawable {
        const SpriteView* sprite = nullptr;
        const ParticleEffect* particles = nullptr;
    };

    std::vector<Component*> unstarted;          // some never start (disabled, or always hidden)
    std::vector<Component*> updating;           // those whose update() may have work
    std::vector<HitBox*> hitBoxes;
    std::vector<Drawable> drawables;
    std::vector<const UiCanvas*> canvases;      // the first canvas of each object not inside a canvas
    std::vector<ScreenAnchor*> anchors;

    void dropStarted();                          // forgets the components that started since listed
    void dropIdle();                             // forgets those found to have no update()

private:
    static constexpr unsigned long long kNever = ~0ull;
    void add(const SceneObject& o, bool inCanvas);
    unsigned long long shape_ = kNever;
};

}  // namespace thimble
