#include "ads/ads_script.h"

#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(AdsScript);

void AdsScript::awake() {
    // The camera's 1.5 aspect is fixed by the engine; one finger is all a child needs.
    engine().setMultiTouch(false);
}

void AdsScript::start() {
    int scene = engine().activeScene();
    if (scene == 1) is_Active = true;
    if (is_Active) placeSettingButton(scene);
    bool reachable = engine().networkReachability() != 0;
    if (scene == 1 && reachable) startAdvertising();
    if (is_Active && reachable) requestSceneAdverts(scene);
}

void AdsScript::placeSettingButton(int) {}

void AdsScript::startAdvertising() {}

void AdsScript::requestSceneAdverts(int) {}

}  // namespace thimble
