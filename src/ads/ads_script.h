#pragma once
// The ads component every scene holds. When its scene starts it resets the shared touch
// state, places the game manager's settings button for the kind of scene, starts
// advertising in the main menu once the privacy notice has been answered, flags the
// banner for hiding and shows the scene's interstitial.
//
// Values for scene authors:
//   - "is_Banner": true in every scene that carries the top banner (the loading screen,
//     the main menu and the activities without an interstitial): the scene shows the
//     banner when it starts, and the loading screen's flag makes its bar hide the banner
//     when it is full. A scene with an interstitial shows the banner only when its
//     interstitial does not go up (held back, not announced, or skipped after the
//     settings popup), so every page keeps one advert.
//   - "ads_ID" set to the scene's own build index in every scene that a loading screen
//     with the advert notice can open (the catalogue, 2, and 3, 6, 7, 8, 9, 11): the
//     interstitial shows only when that loading screen announced it. Every other scene -1.
//   `id` is kept for the designer's own numbering; nothing reads it.
#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

class AdsScript : public Component {
public:
    THIMBLE_TYPE(AdsScript)
    void fields(Fields& f) override {
        f("is_Banner", is_Banner);
        f("ads_ID", ads_ID);
        f("id", id);
        f("banner", banner);
    }
    void awake() override;
    void start() override;

    bool is_Banner = false;  // the scene carries the banner; on the loading screen its bar hides it when full
    int ads_ID = 0;          // build index of the scene in which this object shows an interstitial
    int id = 0;
    bool banner = false;     // a banner is on show; the loading screen clears it and hides the banner

    static inline bool is_Active = false;  // the main menu has started once in this run
    static inline bool is_Ads = false;     // the previous scene was left through the settings popup

private:
    void placeSettingButton(int scene);
    void startAdvertising();
    void requestSceneAdverts(int scene);
};

}  // namespace thimble
