#pragma once
// Drives the app-open singleton: loads an advert when its scene starts, shows it on demand.
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class OpenAppDemoScript : public Component {
public:
    THIMBLE_TYPE(OpenAppDemoScript)
    void methods(Methods& m) override { m("ShowOpenAppAd", &OpenAppDemoScript::ShowOpenAppAd); }
    void start() override;
    void ShowOpenAppAd();
};

}  // namespace thimble
