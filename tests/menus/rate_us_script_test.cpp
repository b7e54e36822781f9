// The rate-us popup of the main menu, counted over many starts of the menu in one run.
#include <gtest/gtest.h>

#include <vector>

#include "frame/modal_popup.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

// Plays starts of scene 1 on one engine and checks when the rate-us popup is offered, what it
// blocks while open and what its two answers leave behind. The counter is static, so it carries
// over from one load to the next within a test, and freshRun puts it back to zero before the next
// test. startMenu makes a single counted start and puts away a popup it meets; offersOver repeats
// that and lists the starts that made an offer. Tests that need the popup open use up four starts
// first and then load the fifth by hand.
constexpr const char* kPopUp = "RateUsCanvas/PopUp";

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override { freshRun(); }

    RateUsScript& popup() { return *te.find("RateUs")->get<RateUsScript>(); }
    UiImage& shade() { return *te.find("RateUsCanvas/Shade")->get<UiImage>(); }
    // The path must exist in the loaded scene, because the result of find is used without a null
    // check.
    bool shown(const std::string& path) { return te.find(path)->activeInHierarchy(); }

    // One more start of the main menu; true when it offered the popup.
    bool startMenu(int every = 4, bool counted = true) {
        // The two settings go in between the load and the first frame, since the script decides on
        // its offer in that frame.
        EXPECT_TRUE(te.load(1));
        popup().afterHowMuchIteration = every;
        popup().isCounterBased = counted;
        te.frames(1);
        // The shade catches touches from the moment of the offer, well before the popup itself is
        // visible, so one frame is enough to tell.
        bool offered = shade().catchTouches;
        if (offered) {
            // The popup is up by 0.35 seconds, so 0.4 leaves Later ready to tap. Later also sets
            // time running again for the next start.
            te.seconds(0.4f);
            EXPECT_TRUE(te.click(std::string(kPopUp) + "/Panel/Later"));
        }
        return offered;
    }
    std::vector<int> offersOver(int starts, int every = 4, bool counted = true) {
        std::vector<int> offers;
        // Starts are numbered from 1 within this call, not from the beginning of the run.
        for (int s = 1; s <= starts; ++s)
            if (startMenu(every, counted)) offers.push_back(s);
        return offers;
    }

    TestEngine te;
};

TEST_F(RateUsTest, OffersComeAtTheFifthStartAndThenEveryFourth) {
    EXPECT_EQ(offersOver(13), (std::vector<int>{5, 9, 13}));
}

TEST_F(RateUsTest, EveryStartOffersWhenTheGapIsOne) {
    EXPECT_EQ(offersOver(4, 1), (std::vector<int>{2, 3, 4}));
}

TEST_F(RateUsTest, WithoutCountingTheCounterStaysAndNothingIsOffered) {
    EXPECT_TRUE(offersOver(6, 4, false).empty());
    EXPECT_EQ(RateUsScript::iterationCounter, 0);
    EXPECT_FALSE(GameController::isRate_US);
}

// The offline fifth start uses up its offer: the sixth does not make up for it, and the next one
// comes a full gap of four later.
TEST_F(RateUsTest, AnOfflineOfferIsSkippedAndTheCountGoesOn) {
    EXPECT_TRUE(offersOver(4).empty());
    te.platform().setNetwork(0);
    EXPECT_FALSE(startMenu());
    te.platform().setNetwork(1);
    EXPECT_EQ(offersOver(4), (std::vector<int>{4}));  // the ninth start
}

TEST_F(RateUsTest, TheShadeBlocksTouchesAtOnceAndThePopupPausesTheGameAfterTheFade) {
    offersOver(4);
    ASSERT_TRUE(te.load(1));
    te.frames(1);
    ASSERT_TRUE(shade().catchTouches);
    // The two waits bracket the fade: nothing to see at 0.15 seconds, the popup open at 0.35.
    te.seconds(0.15f);
    EXPECT_FALSE(shown(kPopUp));
    EXPECT_EQ(te.engine().time().timeScale, 1);
    // The click returning true does not show that Play acted; the scene checks below do that.
    ASSERT_TRUE(te.click("Canvas/Play"));  // behind the shade: nothing happens
    EXPECT_EQ(te.engine().pendingScene(), std::nullopt);
    EXPECT_EQ(te.engine().activeScene(), 1);

    te.seconds(0.2f);
    EXPECT_TRUE(shown(kPopUp));
    EXPECT_TRUE(ModalPopup::isOpen());
    EXPECT_EQ(te.engine().time().timeScale, 0);
    Rgba dark = shade().color;
    EXPECT_FLOAT_EQ(dark.a, 0.5f);
    EXPECT_FLOAT_EQ(dark.r, 0);

    ASSERT_TRUE(te.click(std::string(kPopUp) + "/Panel/Later"));
    EXPECT_EQ(te.engine().time().timeScale, 1);
    EXPECT_FALSE(shown(kPopUp));
    EXPECT_FALSE(ModalPopup::isOpen());
    EXPECT_FALSE(te.find("RateUsCanvas")->activeSelf());
    EXPECT_FALSE(shade().catchTouches);
    // Later also sets this flag, but only a rating stores IsWeRated, which is what ends the offers
    // for good.
    EXPECT_TRUE(GameController::isRate_US);
    EXPECT_FALSE(te.engine().settings().HasKey("IsWeRated"));
    EXPECT_TRUE(te.platform().opened().empty());
}

TEST_F(RateUsTest, RatingOpensTheStorePageAndTheOfferNeverComesAgain) {
    offersOver(4);
    ASSERT_TRUE(te.load(1));
    // Only the identifier is set here; the script puts the market address in front of it.
    popup().rateUsLink = "abc";
    popup().parentalGate->isOn = false;  // without the grown-up check
    te.frames(1);
    te.seconds(0.4f);
    ASSERT_EQ(te.engine().time().timeScale, 0);
    ASSERT_TRUE(te.click(std::string(kPopUp) + "/Panel/Rate"));
    EXPECT_EQ(te.engine().time().timeScale, 1);
    EXPECT_EQ(te.engine().settings().GetInt("IsWeRated"), 1);
    EXPECT_EQ(te.platform().opened(), (std::vector<std::string>{"market://details?id=abc"}));
    EXPECT_TRUE(GameController::isRate_US);
    EXPECT_FALSE(shown(kPopUp));

    // These are starts 6 to 13, which take in the ninth and thirteenth, where an unrated run gets
    // its offers.
    EXPECT_TRUE(offersOver(8).empty());
    EXPECT_EQ(RateUsScript::iterationCounter, 4);  // still counting
}

// Whether the popup is missing from the scene or taken away while the shade falls, the
// game never stays stopped behind a shade with nothing to close.
TEST_F(RateUsTest, AShadeWithoutItsPopupNeitherStopsTimeNorBlocksTouches) {
    for (bool beforeTheOffer : {true, false}) {
        SCOPED_TRACE(beforeTheOffer ? "popup missing" : "popup gone during the fade");
        // Without this the second pass would begin with the count left by the first, and the fifth
        // start would no longer be the one that offers.
        freshRun();
        offersOver(4);
        ASSERT_TRUE(te.load(1));
        // Cleared before the first frame, the reference is already empty when the offer is made;
        // in the other pass the object is destroyed one frame into the fade.
        if (beforeTheOffer) popup().rateUsPopUp = ObjRef();
        te.frames(1);
        if (!beforeTheOffer) te.engine().destroy(*te.find(kPopUp));
        te.seconds(0.5f);
        EXPECT_EQ(te.engine().time().timeScale, 1);
        EXPECT_FALSE(shade().catchTouches);
        EXPECT_FALSE(GameController::isRate_US) << "the player closed nothing";
    }
}

}  // namespace
}  // namespace thimble::test
