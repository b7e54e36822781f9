#pragma once
// The dress on its figure, one prefab per road (dress_maxi, dress_saree), drawn the same
// wherever a dress is shown: large in decoration and on the wardrobe page, small on the
// menu's rack. It remembers every part's look as authored, so what decoration changed is
// what a kept dress holds, and a kept dress is put on by changing those parts back.
#include <map>
#include <string>
#include <vector>

#include "frame/wardrobe.h"
#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class DressFigure : public Component {
public:
    THIMBLE_TYPE(DressFigure)
    void fields(Fields& f) override {
        f("road", road, within(0, Wardrobe::kRoads - 1));
        f("stand", stand);
    }
    void awake() override;

    KeptDress worn() const;              // the parts whose look differs from the authored one
    void wear(const KeptDress& dress);   // the authored look, then the dress's parts (others ignored)
    // Hung on a rack: the stand goes; every part draws on `layer` at `order` plus its own.
    void hang(const std::string& layer, int order, bool withStand);

    int road = 0;                        // 0 maxi, 1 saree
    std::vector<std::string> stand;      // names of the parts that are the stand, not the dress

private:
    struct Part {
        ObjRef object;
        PartLook authored;
        int order = 0;
    };
    bool isStand(const std::string& path) const;

    std::map<std::string, Part> parts_;  // by path below the figure
    bool standShown_ = true;
};

}  // namespace thimble
