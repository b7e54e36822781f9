// The grown-up check in front of the store links of the main menu and the rate-us popup.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "menu_fixture.h"
#include "menus/parental_gate.h"

namespace thimble::test {
namespace {

const char* const kGate = "GateCanvas/Gate";
const char* const kStore = "market://details?id=com.thimble.tailor";

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        run.startGame();
        ASSERT_TRUE(run.te.click(std::string(kNotice) + "/Panel/OK"));
    }
    ParentalGate& gate() { return *run.te.find("Gate")->get<ParentalGate>(); }
    std::string label(int i) {
        return run.te.find(std::string(kGate) + "/Panel/Answer" + std::to_string(i) + "/Label")->get<UiText>()->text;
    }
    // The answer a grown-up taps: the product of the two factors the question shows.
    int rightAnswer() {
        std::istringstream q(gate().question->text);
        int a = 0, b = 0;
        std::string times;
        q >> a >> times >> b;
        EXPECT_GE(a, 6);
        EXPECT_LE(b, 9);
        for (int i = 0; i < 3; ++i)
            if (label(i) == std::to_string(a * b)) return i;
        ADD_FAILURE() << "no answer shows " << a * b;
        return -1;
    }
    bool tapAnswer(int i) { return run.te.click(std::string(kGate) + "/Panel/Answer" + std::to_string(i)); }
    const std::vector<std::string>& opened() { return run.te.platform().opened(); }

    GameRun run;
};

// A wrong answer, the close control or the back key: back to the menu, nothing opened.
TEST_F(GateTest, EveryWayOutButTheRightAnswersOpensNothing) {
    const std::function<void()> ways[] = {
        [&] { EXPECT_TRUE(tapAnswer((rightAnswer() + 1) % 3)); },
        [&] { EXPECT_TRUE(run.te.click(std::string(kGate) + "/Panel/Close")); },
        [&] { run.te.back(); run.te.frames(1); },
        [&] { EXPECT_TRUE(tapAnswer(rightAnswer())); EXPECT_TRUE(tapAnswer((rightAnswer() + 2) % 3)); },
    };
    for (const auto& leave : ways) {
        ASSERT_TRUE(run.te.click("Canvas/Rate"));
        ASSERT_TRUE(run.shown(kGate));
        leave();
        run.te.frames(1);
        EXPECT_FALSE(run.shown(kGate));
        EXPECT_FALSE(run.shown(kExit));  // the back key closed the gate only
    }
    EXPECT_TRUE(opened().empty());
}

TEST_F(GateTest, TwoRightAnswersOpenTheStorePageOnceWithNewQuestions) {
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    std::string first = gate().question->text + label(0) + label(1) + label(2);
    EXPECT_TRUE(tapAnswer(rightAnswer()));
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(run.shown(kGate));
    EXPECT_TRUE(tapAnswer(rightAnswer()));
    EXPECT_EQ(opened(), (std::vector<std::string>{kStore}));
    EXPECT_FALSE(run.shown(kGate));
    std::set<std::string> asked{first};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(run.te.click("Canvas/Rate"));
        asked.insert(gate().question->text + label(0) + label(1) + label(2));
        ASSERT_TRUE(run.te.click(std::string(kGate) + "/Panel/Close"));
    }
    EXPECT_GE(asked.size(), 4u);  // drawn anew each time
}

// A child tapping any answer gets through about one time in nine, never by a pattern.
TEST_F(GateTest, RandomTappingRarelyGetsThrough) {
    std::mt19937 child(7);
    const int tries = 300;
    for (int i = 0; i < tries; ++i) {
        ASSERT_TRUE(run.te.click("Canvas/Rate"));
        while (run.shown(kGate)) ASSERT_TRUE(tapAnswer(int(child() % 3)));
    }
    EXPECT_LT(opened().size(), tries / 5u);
}

// The rate-us popup's Rate control: only a passed gate stores the rating and opens the link.
TEST_F(GateTest, ThePopupStoresTheRatingOnlyAfterAPassedGate) {
    RateUsScript& popup = *run.te.find("RateUs")->get<RateUsScript>();
    SettingsStore& settings = run.te.engine().settings();
    for (bool pass : {false, true}) {
        popup.ShowRateUsPopUp();
        run.te.seconds(0.4f);
        ASSERT_TRUE(run.te.click("RateUsCanvas/PopUp/Panel/Rate"));
        EXPECT_EQ(run.te.engine().time().timeScale, 1);
        ASSERT_TRUE(run.shown(kGate));
        EXPECT_TRUE(run.shown("RateUsCanvas/PopUp"));
        if (pass) {
            EXPECT_TRUE(tapAnswer(rightAnswer()));
            EXPECT_TRUE(tapAnswer(rightAnswer()));
        } else {
            EXPECT_TRUE(tapAnswer((rightAnswer() + 1) % 3));
        }
        EXPECT_FALSE(run.shown("RateUsCanvas/PopUp"));
        EXPECT_EQ(settings.HasKey("IsWeRated"), pass);
        EXPECT_EQ(opened().size(), pass ? 1u : 0u);
        EXPECT_TRUE(GameController::isRate_US);
        run.te.find("RateUsCanvas")->SetActive(true);
    }
}

}  // namespace
}  // namespace thimble::test
