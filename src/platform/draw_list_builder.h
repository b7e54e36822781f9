#pragma once
// Turns the scene into the frame's draw list: the world by sorting layer and order, then
// each enabled canvas above it, its controls in hierarchy order. What lies wholly outside
// the camera's view is left out. The list of the last frame is filled again in place and
// its order reused while the keys come in the same sequence, so a frame where nothing
// changed allocates and sorts nothing.
#include <vector>

#include "platform/draw_list.h"
#include "platform/draw_order.h"
#include "platform/scene_index.h"

namespace thimble {

class DrawListBuilder {
public:
    void build(const SceneIndex& index, DrawList& out);

    // Where a picture is drawn: its centre, its signed size and its turn, in world units and degrees.
    struct Placement {
        Vec2 center, size;
        float rotation = 0;
    };

private:
    // One thing the world draws, placed but not yet in order.
    struct Placed {
        SceneIndex::Drawable from;
        int particle = 0;
        Placement at;
    };
    // The placement of each drawable of the index, kept while its object and size stay.
    struct Kept {
        bool valid = false;
        unsigned version = 0;
        Vec2 size, pivot;
        Placement at;
    };
    std::vector<Placed> world_;
    std::vector<Kept> kept_;
    unsigned long long keptListing_ = 0;
    std::vector<SortKey> keys_;
    std::vector<const UiCanvas*> canvases_;
    DrawOrder order_;
};

}  // namespace thimble
