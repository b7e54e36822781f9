#pragma once
// The grown-up corner behind the main menu's shield and the grown-up check: who makes the
// game and how to reach them, what it keeps and what leaves the device, the privacy
// policy, the store link, whether the game starts with sound, and emptying the wardrobe.
#include <string>
#include <vector>

#include "menus/parental_gate.h"
#include "menus/wardrobe_rack.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace thimble {

class GrownUpCorner : public Component {
public:
    THIMBLE_TYPE(GrownUpCorner)
    void fields(Fields& f) override {
        f("panel", panel);
        f("parentalGate", parentalGate);
        f("policyPanel", policyPanel);
        f("operatorName", operatorName);
        f("contact", contact);
        f("operatorFormat", operatorFormat);
        f("operatorTexts", operatorTexts);
        f("rateUsLink", rateUsLink);
        f("soundOn", soundOn);
        f("soundOff", soundOff);
        f("emptyConfirm", emptyConfirm);
        f("wardrobeRack", wardrobeRack);
    }
    void methods(Methods& m) override {
        m("Open", &GrownUpCorner::Open);
        m("Close", &GrownUpCorner::Close);
        m("Rate", &GrownUpCorner::Rate);
        m("SoundAtStart", &GrownUpCorner::SoundAtStart);
        m("AskToEmpty", &GrownUpCorner::AskToEmpty);
        m("EmptyWardrobe", &GrownUpCorner::EmptyWardrobe);
    }
    void start() override;
    void update() override;  // the back key closes the open corner, unless the policy is over it

    void Open();                     // bound to the shield: through the grown-up check
    void Close();
    void Rate();                     // the game's page in the store
    void SoundAtStart(bool on);      // bound to the two faces of the choice
    void AskToEmpty(bool ask);       // shows or hides the confirmation
    void EmptyWardrobe();            // every kept dress goes
    bool isOpen() const;
    bool holdsBackKey() const;       // open, or the back key closed it this frame

    // The remembered choice, applied once per run when the game manager is made.
    static constexpr const char* SOUND_AT_START = "SoundAtStart";
    static void applySoundAtStart();

    ObjRef panel;
    CompRef<ParentalGate> parentalGate;
    ObjRef policyPanel;                     // opens over the corner
    std::string operatorName, contact;
    // Names and addresses are in any script, so they stand apart from the translated words.
    std::string operatorFormat = "{0}, {1}";     // {0} the operator, {1} the contact
    std::vector<CompRef<UiText>> operatorTexts;  // every text that names them
    std::string rateUsLink;
    ObjRef soundOn, soundOff;               // the face showing the choice now
    ObjRef emptyConfirm;
    CompRef<WardrobeRack> wardrobeRack;     // hangs the dresses anew once they are gone

private:
    void showSoundChoice();
    void click();

    long long closedOnFrame_ = -1;
};

}  // namespace thimble
