#pragma once
// Turns the scene into the frame's draw list: the world by sorting layer and order (then
// hierarchy order), then each enabled canvas above it, its controls in hierarchy order. What
// lies wholly outside the camera's view is left out.
// The list is kept between frames and brought up to date from what changed: a sprite whose
// picture may reach into view is looked at every frame (the game sets its look directly);
// one that cannot is looked at again only when its object's world transform goes out of date
// or its size or pivot is set (SceneObject::placeChanged). Only a sprite that came or went,
// changed layer or order, or a particle effect whose count in view changed, sorts the world
// again; otherwise only the items that changed are written. The canvases are listed again
// each frame. A change in the shape of the scene lists everything again.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.h"
#include "platform/scene_index.h"
#include "platform/sorting_layer.h"

namespace thimble {

class DrawListBuilder {
public:
    // Brings `out`, the list this builder filled the last time, up to date (another list is filled whole).
    void build(const SceneIndex& index, DrawList& out);
    // The list made from nothing, as a first frame makes it: what a kept list must equal.
    static void buildFresh(const SceneIndex& index, DrawList& out);

    // Where a picture is drawn: its centre, its signed size and its turn, in world units and degrees.
    struct Placement {
        Vec2 center, size;
        float rotation = 0;
    };

private:
    // What the builder knows of one drawable of the index, at the same place.
    struct Entry {
        unsigned version = 0;     // of its object's world transform, when placed
        Vec2 size, pivot;         // the sprite's, when placed
        Placement at;
        bool near = false;        // may show: looked at every frame (a particle effect always)
        bool shown = false;       // drawn in the list
        SortKey key;
        size_t nearAt = 0;        // its place in near_
        size_t item = 0, count = 0, want = 0;  // its items in the list: first, how many, how many now
        size_t nextOfObject = 0;  // the next entry of the same object, or none (npos)
    };
    static constexpr size_t npos = ~size_t(0);

    void list(const SceneIndex& index);
    void place(const SceneIndex& index, size_t k);
    void setNear(size_t k, bool near);
    void look(const SceneIndex& index, size_t k);
    void sortWorld();
    void writeWorld(const SceneIndex& index, DrawList& out);
    void refresh(const SceneIndex& index, size_t k, DrawList& out);

    bool watching_ = true;  // takes the objects' notes (the engine's one kept list)
    bool resort_ = false;   // something came, went or changed its place in the order
    unsigned long long listing_ = ~0ull;
    const DrawList* filled_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<size_t> near_;
    std::vector<size_t> order_;  // the shown entries in drawing order
    size_t worldItems_ = 0;
    std::unordered_map<const SceneObject*, size_t> byObject_;  // the first entry of each object
    std::vector<SceneObject*> notes_;
    std::vector<const UiCanvas*> canvases_;
};

}  // namespace thimble
