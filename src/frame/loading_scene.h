#pragma once
// Scene 0: fills a bar for about 2.8 s, then opens the scene stored in sceneIndex. When
// that scene cannot be opened (its error is logged once), it opens the main menu instead.
#include <optional>

#include "ads/ads_script.h"
#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class LoadingScene : public Component {
public:
    THIMBLE_TYPE(LoadingScene)
    void fields(Fields& f) override {
        f("ads_Script", ads_Script);
        f("FillingBar", FillingBar);
        f("base_Loading", base_Loading);
        f("numText", numText);
        f("adsText", adsText);
    }
    void start() override;
    void update() override;

    static constexpr float kFullWidth = 5.66f;
    static constexpr float kGrowthPerSecond = 2.0f;
    static constexpr int kMainMenu = 1;
    static inline int sceneIndex = kMainMenu;  // the build index opened when the bar is full

    CompRef<AdsScript> ads_Script;          // its banner flag says a banner is on show
    ObjRef FillingBar;                      // its SpriteView's draw width is the progress
    ObjRef base_Loading;                    // slides into place while the bar fills
    ObjRef numText;                         // the plain loading text
    ObjRef adsText;                         // the advert notice shown instead of numText

private:
    void leave(int scene);
    bool isOk = false;                      // the bar is filling
    std::optional<int> asked_;              // the scene asked for; still here a frame later, it failed
};

}  // namespace thimble
