#pragma once
// Scene 7, the maxi's sewing machine: three screens, each with one sewing task (body
// pieces sewn under the needle, or the cloth fed through the machine). Next shows the
// following screen and, after the third, leaves for decoration.
#include "activities/sewing_activity.h"

namespace thimble {

class Stitching : public SewingActivity {
public:
    THIMBLE_TYPE(Stitching)
    Stitching() { stitchedName = "BodyCloth"; }
    void fields(Fields& f) override;
    std::optional<FieldFault> validate() const override;
    void OnTouchBegin() override;

    ObjRef screen1, screen2, screen3;           // the roots of screens 2 and 3 carry a HitBox that Next enables
    std::vector<ObjRef> BodyCloth;              // the body pieces, each named "BodyCloth"

private:
    void tintPieces() override;
    std::vector<ObjRef> screens() const override { return {screen1, screen2, screen3}; }
    int nextScene() const override { return 8; }
    void onScreenShown(SceneObject& screen) override;
};

}  // namespace thimble
