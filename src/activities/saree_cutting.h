#pragma once
// Scene 9, marking and cutting on the saree road: one piece, one chain of points, chalk
// then scissors as on the maxi road. Each point's first child carries the scissors'
// turn for it. Next leads straight to saree stitching, without the loading screen.
#include <vector>

#include "activities/cutting_cycle.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class SareeCutting : public CuttingCycle {
public:
    THIMBLE_TYPE(SareeCutting)
    void fields(Fields& f) override;
    std::optional<FieldFault> validate() const override { return chainFault(body_Items, "body_Items"); }
    void methods(Methods& m) override { m("NextBtn", &SareeCutting::NextBtn); }
    void start() override;
    void NextBtn();

    std::vector<ObjRef> body_Items;   // the points of the cutting line, in drawing order

private:
    void showOpenLines() override;
    void markingScan() override;
    void cuttingScan() override;
    const std::vector<ObjRef>* lineInPlay() const override { return &body_Items; }
    const HitBox* blades() const override;
    SceneObject* outline() const;     // the parent of the first point's holder; nullptr without one
};

}  // namespace thimble
