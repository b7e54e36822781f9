#pragma once
// Scene 6, marking and cutting on the maxi road: three screens, one cut piece each,
// chalk then scissors along the piece's chain of points. Next moves to the next
// screen, and after the third leaves for stitching through the loading screen.
#include <vector>

#include "activities/cutting_cycle.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

// One screen's cutting line: its points in drawing order, and the scissors' turn at each.
struct ClothItem1 {
    std::vector<ObjRef> cloths;
    std::vector<Vec3> ciszer_Rot;
    void fields(Fields& f) {
        f("cloths", cloths);
        f("ciszer_Rot", ciszer_Rot);
    }
};

// The lines of the three screens: entry i belongs to screen i + 1.
struct ClothItem {
    std::vector<ClothItem1> cloth_itme1;
    void fields(Fields& f) { f("cloth_itme1", cloth_itme1); }
};

class MapingCutting : public CuttingCycle {
public:
    THIMBLE_TYPE(MapingCutting)
    void fields(Fields& f) override;
    std::optional<FieldFault> validate() const override;  // three screens' chains, a turn for every point
    void methods(Methods& m) override { m("NextBtn", &MapingCutting::NextBtn); }
    void start() override;
    void NextBtn();

    ClothItem clothItems;
    ObjRef screen1, screen2, screen3;
    std::vector<ObjRef> cloths;     // tinted at the start: 0 and 1 in the body colour, the rest in the skirt's

private:
    void showOpenLines() override;
    void markingScan() override;
    void cuttingScan() override;
    const std::vector<ObjRef>* lineInPlay() const override;
    const HitBox* blades() const override;
    // An entry takes part while its own point with the entry's number is shown by its own flag.
    bool inPlay(size_t entry) const;
    void nextScreen(const ObjRef& from, const ObjRef& to, size_t entry);
};

}  // namespace thimble
