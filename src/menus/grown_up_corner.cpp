/*
 * Runs the panel for grown-ups: Open() shows it once the parental check lets the caller through,
 * and the controls inside then act without asking again. The sound choice is read from the
 * settings store each time it is shown or applied, so SoundAtStart() writes there first and then
 * redraws the two faces.
 */
#include "menus/grown_up_corner.h"

#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/store_link.h"
#include "frame/wardrobe.h"
#include "menus/fill_in.h"
#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(GrownUpCorner);

namespace {

// Absent means on: a first start has sound, as it always had.
bool soundOnAtStart() {
    SettingsStore& settings = engine().settings();
    return !settings.HasKey(GrownUpCorner::SOUND_AT_START) || settings.GetInt(GrownUpCorner::SOUND_AT_START) != 0;
}

}  // namespace

void GrownUpCorner::start() {
    if (panel) panel->SetActive(false);
    if (emptyConfirm) emptyConfirm->SetActive(false);
    const std::string who = fillIn(operatorFormat, {operatorName, contact});
    for (auto& text : operatorTexts)
        if (text) text->text = who;
    showSoundChoice();
}

void GrownUpCorner::update() {
    if (isOpen() && engine().backReleased() && !(policyPanel && policyPanel->activeSelf())) Close();
}

void GrownUpCorner::Open() {
    click();
    CompRef<GrownUpCorner> self(this);
    // The callback tests its reference before using it, in case the corner or its panel is gone by
    // the time the check is passed.
    ParentalGate::through(parentalGate, [self] {
        if (!self || !self->panel) return;
        self->showSoundChoice();
        self->panel->SetActive(true);
    });
}

void GrownUpCorner::Close() {
    if (!isOpen()) return;
    click();
    // Puts the confirmation away too, or the next Open() would show the panel with the question
    // still up.
    AskToEmpty(false);
    panel->SetActive(false);
    // Closed on frame 120, the corner still holds the back key for the rest of frame 120 and lets
    // go at 121.
    closedOnFrame_ = engine().time().frameCount;
}

bool GrownUpCorner::isOpen() const { return panel && panel->activeSelf(); }

bool GrownUpCorner::holdsBackKey() const { return isOpen() || closedOnFrame_ == engine().time().frameCount; }

// The grown-up has answered the check on the way in, so the link opens at once.
void GrownUpCorner::Rate() {
    click();
    engine().openUrl(storeLink(rateUsLink));
}

void GrownUpCorner::SoundAtStart(bool on) {
    click();
    engine().settings().SetInt(SOUND_AT_START, on ? 1 : 0);
    showSoundChoice();
}

void GrownUpCorner::AskToEmpty(bool ask) {
    if (emptyConfirm) emptyConfirm->SetActive(ask);
}

void GrownUpCorner::EmptyWardrobe() {
    click();
    Wardrobe(engine().settings(), engine().log(), engine().assets() / "sprites").clear();
    if (wardrobeRack) wardrobeRack->refresh();
    engine().log().info("wardrobe emptied");
    AskToEmpty(false);
}

void GrownUpCorner::applySoundAtStart() {
    if (soundOnAtStart()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A stored "on" has already returned above. Each flag is checked so that music or sound which
    // is off already is left alone.
    if (gm->isMusic) gm->Music();
    if (gm->isSound) gm->Sound();
}

void GrownUpCorner::showSoundChoice() {
    bool on = soundOnAtStart();
    if (soundOn) soundOn->SetActive(on);
    if (soundOff) soundOff->SetActive(!on);
}

void GrownUpCorner::click() {
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

}  // namespace thimble
