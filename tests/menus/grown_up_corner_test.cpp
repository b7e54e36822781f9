// The grown-up corner behind the main menu's shield: reached only through the grown-up
// check; it names who makes the game, opens the policy and the store, remembers whether a
// start has sound and empties the wardrobe.
#include <gtest/gtest.h>

#include "frame/wardrobe.h"
#include "menu_fixture.h"
#include "menus/grown_up_corner.h"

namespace thimble::test {
namespace {

const std::string kCorner = "CornerCanvas/Corner";
const std::string kRows = kCorner + "/Panel/";

// Plays the real game from its first scene to the menu. Calling start() again with the last run's
// settings file stands for closing the game and opening it later.
class CornerTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(std::filesystem::path settings = {}) {  // a copy: the run that holds it goes
        freshRun();
        run.reset();
        run.emplace(settings);
        run->startGame();
        // A run on settings where the notice was already accepted shows none, so there is nothing
        // to press.
        if (run->shown(kNotice)) {
            ASSERT_TRUE(run->te.click(std::string(kNotice) + "/Panel/OK"));
        }
    }
    ParentalGate& gate() { return *run->te.find("Gate")->get<ParentalGate>(); }
    // Types the answer key by key: for a right answer of 42, a wrong one is 43, pressed as Key4,
    // Key3 and OK. A failed ASSERT in this helper leaves only the helper, and the test goes on.
    void answer(bool right) {
        std::string digits = std::to_string(gate().rightAnswer() + (right ? 0 : 1));
        for (char d : digits) ASSERT_TRUE(run->te.click("GateCanvas/Gate/Panel/Key" + std::string(1, d)));
        ASSERT_TRUE(run->te.click("GateCanvas/Gate/Panel/OK"));
    }
    // The gate is answered twice, and answer() reads the right answer afresh each time, so a new
    // question is met with its own number.
    void openCorner() {
        ASSERT_TRUE(run->te.click("Canvas/Policy"));
        answer(true);
        answer(true);
        ASSERT_TRUE(run->shown(kCorner));
    }
    std::string text(const std::string& path) { return run->te.find(path)->get<UiText>()->text; }
    // Made anew on each call over the running game's settings, so it follows a restart. It is
    // separate from the menu's rack and shares just the stored records with it.
    Wardrobe wardrobe() {
        return Wardrobe(run->te.engine().settings(), run->te.engine().log(), gameAssets() / "sprites");
    }
    GameManager& manager() { return *GameManager::Instance(); }

    std::optional<GameRun> run;
};

TEST_F(CornerTest, TheShieldOpensItOnlyThroughTheGrownUpCheck) {
    ASSERT_TRUE(run->te.click("Canvas/Policy"));
    ASSERT_TRUE(run->shown("GateCanvas/Gate"));
    answer(false);
    EXPECT_FALSE(run->shown(kCorner));
    run->te.seconds(10.1f);
    openCorner();
    const std::string who = "Thimble Studio, privacy@thimble.example";
    // The corner and the policy panel must show the same line, so a change to one has to be made
    // in the other as well.
    EXPECT_EQ(text(kRows + "Operator"), who);
    EXPECT_EQ(text(std::string(kPolicy) + "/Panel/Operator"), who);
    ASSERT_TRUE(run->te.click(kRows + "Policy"));
    EXPECT_TRUE(run->shown(kPolicy));
    ASSERT_TRUE(run->te.click(std::string(kPolicy) + "/Panel/Close"));
    ASSERT_TRUE(run->te.click(kRows + "Rate"));
    EXPECT_EQ(run->te.platform().opened(), (std::vector<std::string>{"market://details?id=com.thimble.tailor"}));
    EXPECT_FALSE(run->te.engine().settings().HasKey("IsWeRated"));  // a link, not the popup's rating
    // One press of the back key closes the corner and must not also bring up the quit prompt.
    run->te.back();
    run->te.frames(2);
    EXPECT_FALSE(run->shown(kCorner));
    EXPECT_FALSE(run->shown(kExit));
}

// The choice is for the next start; the settings popup's switches still rule the play at hand.
TEST_F(CornerTest, SoundAtStartIsRememberedForTheNextStart) {
    openCorner();
    EXPECT_TRUE(run->shown(kRows + "SoundOn"));
    // The row shown tells the present choice and pressing it flips that: SoundOn gives way to
    // SoundOff, and 0 is stored.
    ASSERT_TRUE(run->te.click(kRows + "SoundOn"));
    EXPECT_TRUE(run->shown(kRows + "SoundOff"));
    EXPECT_EQ(run->te.engine().settings().GetInt(GrownUpCorner::SOUND_AT_START), 0);
    EXPECT_TRUE(manager().isSound && manager().isMusic);
    EXPECT_TRUE(manager().music_Audio->isPlaying());

    // The one stored choice silences both sound and music in the new run.
    start(run->te.settingsFile());
    EXPECT_FALSE(manager().isSound || manager().isMusic);
    EXPECT_FALSE(manager().music_Audio->isPlaying());
    int clicks = run->te.playedCount("btn_4.ogg");
    ASSERT_TRUE(run->te.click("Canvas/Policy"));
    EXPECT_EQ(run->te.playedCount("btn_4.ogg"), clicks);  // nothing heard
    // The gate has to be put away before the gear is pressed.
    ASSERT_TRUE(run->te.click("GateCanvas/Gate/Panel/Close"));
    ASSERT_TRUE(run->te.click(kGear));
    const std::string popup = "game_Manager(Clone)/Canvas/SettingPopup/Controls/";
    // These controls too are named for the state they show, so pressing SoundOff turns the sound
    // on.
    ASSERT_TRUE(run->te.click(popup + "SoundOff"));
    ASSERT_TRUE(run->te.click(popup + "MusicOff"));
    EXPECT_TRUE(manager().isSound && manager().isMusic);
    EXPECT_TRUE(manager().music_Audio->isPlaying());
    EXPECT_EQ(run->te.engine().settings().GetInt(GrownUpCorner::SOUND_AT_START), 0);
    ASSERT_TRUE(run->te.click("game_Manager(Clone)/Canvas/SettingPopup/Close"));

    openCorner();
    // Sound is playing by now, yet the corner still shows off, since it reflects the stored choice
    // and not the popup's switches.
    EXPECT_TRUE(run->shown(kRows + "SoundOff"));
    ASSERT_TRUE(run->te.click(kRows + "SoundOff"));
    start(run->te.settingsFile());
    EXPECT_TRUE(manager().isSound && manager().isMusic);
}

TEST_F(CornerTest, EmptyingTheWardrobeAsksFirst) {
    KeptDress dress;
    dress.road = 1;
    wardrobe().add(dress);
    ASSERT_EQ(wardrobe().load().size(), 1u);
    // The dress was added behind the rack's back, so a restart lets the menu read it from the
    // settings.
    start(run->te.settingsFile());
    // Taken after the restart, as the reference points into the current run and would dangle after
    // another start().
    WardrobeRack& rack = *run->te.find("Wardrobe")->get<WardrobeRack>();
    ASSERT_EQ(rack.dresses().size(), 1u);
    openCorner();
    EXPECT_FALSE(run->shown(kRows + "EmptyConfirm"));
    ASSERT_TRUE(run->te.click(kRows + "EmptyRow/Empty"));
    ASSERT_TRUE(run->te.click(kRows + "EmptyConfirm/No"));
    EXPECT_FALSE(run->shown(kRows + "EmptyConfirm"));
    // Answering No must leave the stored dress alone; the second round, with Yes, removes it.
    EXPECT_EQ(wardrobe().load().size(), 1u);
    ASSERT_TRUE(run->te.click(kRows + "EmptyRow/Empty"));
    ASSERT_TRUE(run->te.click(kRows + "EmptyConfirm/Yes"));
    EXPECT_FALSE(run->shown(kRows + "EmptyConfirm"));
    EXPECT_TRUE(wardrobe().load().empty());
    EXPECT_TRUE(rack.dresses().empty());  // the menu's rack hangs nothing now
    EXPECT_TRUE(run->te.logged("wardrobe emptied"));
}

}  // namespace
}  // namespace thimble::test
