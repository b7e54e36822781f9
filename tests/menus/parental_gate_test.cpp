// The grown-up check in front of the store links of the main menu and the rate-us popup:
// a typed answer on a number pad, and a 10 s lock after a wrong one.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "menu_fixture.h"
#include "menus/parental_gate.h"

namespace thimble::test {
namespace {

const std::string kGate = "GateCanvas/Gate";
const std::string kPad = kGate + "/Panel/";
const char* const kStore = "market://details?id=com.thimble.tailor";

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        run.startGame();
        ASSERT_TRUE(run.te.click(std::string(kNotice) + "/Panel/OK"));
    }
    ParentalGate& gate() { return *run.te.find("Gate")->get<ParentalGate>(); }
    std::string question() { return gate().question->text; }
    std::string typed() { return gate().entry->text; }
    // The product of the two factors the question shows, as a grown-up works it out.
    int product() {
        std::istringstream q(question());
        int a = 0, b = 0;
        std::string times;
        q >> a >> times >> b;
        EXPECT_TRUE(a >= 6 && a <= 9 && b >= 6 && b <= 9) << question();
        return a * b;
    }
    // Taps each key of `keys` ('0'-'9', '<' delete, '=' OK) on the pad.
    void type(const std::string& keys) {
        for (char k : keys) {
            std::string key = k == '<' ? "Delete" : k == '=' ? "OK" : std::string("Key") + k;
            ASSERT_TRUE(run.te.click(kPad + key)) << key;
        }
    }
    void answer(bool right) { type(std::to_string(product() + (right ? 0 : 1)) + "="); }
    const std::vector<std::string>& opened() { return run.te.platform().opened(); }

    GameRun run;
};

TEST_F(GateTest, TheKeysTypeAndDeleteUpToThreeDigits) {
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    struct Step {
        std::string keys, shows;
    } steps[] = {{"", ""}, {"<", ""}, {"4", "4"}, {"07", "407"}, {"9", "407"}, {"<", "40"}, {"<<<", ""}, {"=", ""}};
    for (const Step& s : steps) {
        type(s.keys);
        EXPECT_EQ(typed(), s.shows) << "after " << s.keys;
    }
    EXPECT_TRUE(run.shown(kGate));  // OK with nothing typed is no answer
}

// An adult answers both questions in the one opening; each opening asks anew.
TEST_F(GateTest, RightAnswersOpenTheStorePageOnceWithNewQuestionsEachTime) {
    std::set<std::string> asked;
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    asked.insert(question());
    answer(true);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(run.shown(kGate));
    EXPECT_EQ(typed(), "");
    asked.insert(question());
    answer(true);
    EXPECT_EQ(opened(), (std::vector<std::string>{kStore}));
    EXPECT_FALSE(run.shown(kGate));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(run.te.click("Canvas/Rate"));
        asked.insert(question());
        ASSERT_TRUE(run.te.click(kPad + "Close"));
    }
    EXPECT_GE(asked.size(), 5u);
    EXPECT_EQ(opened().size(), 1u);
}

// A wrong answer, the close control or the back key: back to the menu, nothing opened.
TEST_F(GateTest, EveryWayOutButTheRightAnswersOpensNothing) {
    const std::function<void()> ways[] = {
        [&] { answer(false); },
        [&] { EXPECT_TRUE(run.te.click(kPad + "Close")); },
        [&] { run.te.back(); run.te.frames(1); },
        [&] { answer(true); answer(false); },
    };
    for (const auto& leave : ways) {
        ASSERT_TRUE(run.te.click("Canvas/Rate"));
        ASSERT_TRUE(run.shown(kGate));
        leave();
        run.te.frames(1);
        EXPECT_FALSE(run.shown(kGate));
        EXPECT_FALSE(run.shown(kExit));  // the back key closed the gate only
        run.te.seconds(10.1f);
    }
    EXPECT_TRUE(opened().empty());
}

// After a wrong answer every gated control only wobbles with the soft "not yet" for 10 s, even
// after a trip to the catalogue and back; closing without answering locks nothing.
TEST_F(GateTest, AWrongAnswerLocksEveryGateForTenSeconds) {
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    ASSERT_TRUE(run.te.click(kPad + "Close"));
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    ASSERT_TRUE(run.shown(kGate));
    answer(false);
    ASSERT_FALSE(run.shown(kGate));
    SceneObject& star = *run.te.find("Canvas/Rate");
    int refusals = run.te.playedCount("other_10.ogg");
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    EXPECT_FALSE(run.shown(kGate));
    EXPECT_EQ(run.te.playedCount("other_10.ogg"), refusals + 1);
    run.te.frames(6);
    EXPECT_GT(std::abs(star.localRotation().z), 1.0f);  // it shakes its head
    run.te.seconds(0.5f);
    EXPECT_EQ(star.localRotation().z, 0.0f);
    ASSERT_TRUE(run.te.click("Canvas/Play"));
    run.untilScene(2);
    run.te.engine().requestScene(1);
    run.untilScene(1);
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    EXPECT_FALSE(run.shown(kGate));
    double left = ParentalGate::lockedUntil - run.te.engine().time().realTime;
    ASSERT_GT(left, 0.5);
    run.te.seconds(float(left) - 0.2f);
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    EXPECT_FALSE(run.shown(kGate));
    run.te.seconds(0.3f);
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    EXPECT_TRUE(run.shown(kGate));
    EXPECT_TRUE(opened().empty());
}

// A child mashing the open gate at a child's pace, reopening it whenever it closes, opens
// nothing in 100,000 taps; the grown-up who comes next opens it at the first try.
TEST_F(GateTest, AHundredThousandRandomTapsOpenNothingAndAnAdultGetsThroughAtOnce) {
    std::mt19937 child(2027);
    auto between = [&](float a, float b) { return a + (b - a) * float(child() % 10000) / 10000.0f; };
    int openings = 0, wrongAnswers = 0, refused = 0;
    double lockedUntil = ParentalGate::lockedUntil;
    for (int tap = 0; tap < 100000; ++tap) {
        bool open = run.shown(kGate);
        Vec2 at = open ? Vec2{between(-5.3f, 5.3f), between(-3.5f, 3.5f)} : run.te.find("Canvas/Rate")->position().xy();
        run.te.press(at);
        run.te.frames(1);
        run.te.release();
        run.te.platform().setNextFrameSeconds(between(0.1f, 0.6f));
        run.te.frames(1);
        if (!open) (run.shown(kGate) ? openings : refused)++;
        wrongAnswers += ParentalGate::lockedUntil != lockedUntil;
        lockedUntil = ParentalGate::lockedUntil;
        ASSERT_EQ(run.te.engine().activeScene(), 1);
    }
    EXPECT_TRUE(opened().empty()) << openings << " openings";
    // It really played: the gate opened, was answered wrongly and refused the star many times.
    EXPECT_GT(openings, 500);
    EXPECT_GT(wrongAnswers, 250);
    EXPECT_GT(refused, 5000);

    if (run.shown(kGate)) {
        ASSERT_TRUE(run.te.click(kPad + "Close"));
    }
    run.te.seconds(10.1f);
    ASSERT_TRUE(run.te.click("Canvas/Rate"));
    answer(true);
    answer(true);
    EXPECT_EQ(opened(), (std::vector<std::string>{kStore}));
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
        answer(pass);
        if (pass) answer(true);
        EXPECT_FALSE(run.shown("RateUsCanvas/PopUp"));
        EXPECT_EQ(settings.HasKey("IsWeRated"), pass);
        EXPECT_EQ(opened().size(), pass ? 1u : 0u);
        EXPECT_TRUE(GameController::isRate_US);
        run.te.find("RateUsCanvas")->SetActive(true);
        run.te.seconds(10.1f);
    }
}

}  // namespace
}  // namespace thimble::test
