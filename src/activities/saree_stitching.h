#pragma once
// Scene 10, the saree's sewing machine: the body piece is sewn under the needle on the
// first screen, the cloth is fed through the machine on the second; Next after the second
// leaves for the saree's decoration. Built like Stitching; only its differences live here.
#include "activities/sewing_activity.h"

namespace thimble {

class SareeStitching : public SewingActivity {
public:
    THIMBLE_TYPE(SareeStitching)
    SareeStitching() {
        stitchedName = "Body";
        revealEveryOpenLine = true;
        pieceDoneIsStep = false;
    }
    void fields(Fields& f) override;
    std::optional<FieldFault> validate() const override { return seamFault(Body, "Body"); }
    void OnTouchBegin() override;

    ObjRef screen1, screen2;
    ObjRef Body;                                // the one body piece, named "Body"

private:
    void tintPieces() override;
    std::vector<ObjRef> screens() const override { return {screen1, screen2}; }
    int nextScene() const override { return 11; }
    void onScreenShown(SceneObject& screen) override;
    bool clothCanBeTaken() const;
};

}  // namespace thimble
