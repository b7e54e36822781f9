#pragma once
// The main menu: makes the persistent game manager once per run (with the sound the
// grown-up corner chose for a start), shows the privacy notice until it is accepted, asks before quitting on the back key, links to the
// store (behind the grown-up check) and leads on to the dress catalogue.
#include <string>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "menus/grown_up_corner.h"
#include "menus/parental_gate.h"
#include "menus/wardrobe_rack.h"
#include "platform/registry.h"

namespace thimble {

class MainScript : public Component {
public:
    THIMBLE_TYPE(MainScript)
    void fields(Fields& f) override {
        f("game_Manager", game_Manager);
        f("exit_Panel", exit_Panel);
        f("start_privacy_Policy", start_privacy_Policy);
        f("privacy_Policy", privacy_Policy);
        f("rateUsLink", rateUsLink);
        f("parentalGate", parentalGate);
        f("grownUpCorner", grownUpCorner);
        f("wardrobe", wardrobe);
    }
    void methods(Methods& m) override {
        m("RateUs", &MainScript::RateUs);
        m("StartPrivacyOk", &MainScript::StartPrivacyOk);
        m("SceneLoad", &MainScript::SceneLoad, sceneNumbers());
        m("ExitGame", &MainScript::ExitGame);
    }
    void start() override;
    void update() override;

    void RateUs();
    void StartPrivacyOk();
    void SceneLoad(int scene);
    void ExitGame(bool is_Active);

    static constexpr const char* PRIVACY = "Privacy";
    static inline bool is_Create = false;  // the game manager exists in this run

    Template game_Manager;
    ObjRef exit_Panel;
    ObjRef start_privacy_Policy;
    ObjRef privacy_Policy;
    std::string rateUsLink;
    CompRef<ParentalGate> parentalGate;  // a grown-up answers before the store link opens
    CompRef<GrownUpCorner> grownUpCorner;  // behind the shield; it answers the back key while open
    CompRef<WardrobeRack> wardrobe;      // the wardrobe page holds the back key while open

private:
    void setExitCanvasLayer(const char* layer);
};

}  // namespace thimble
