// The hand's manners beyond copying it (hint_motions_test): what hides it, what keeps it
// away, and that it leaves with its scene. Played in ironing, whose hand points at the iron.
#include "frame/idle_hint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/direct_start.h"
#include "frame/game_manager.h"
#include "frame/modal_popup.h"
#include "platform/ui.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

constexpr int kIroning = 4;

// Statics such as GameManager::is_Setting outlive an engine, so startIroning resets the shared
// state before it builds a new one. The looping tests call it again for each case, which replaces
// the engine. A reference to an object of the earlier engine must not be kept across that call.
class IdleHintTest : public ::testing::Test {
public:
    void SetUp() override { startIroning(); }
    void startIroning() {
        resetSharedState();
        game = std::make_unique<TestEngine>();
        prepareDirectStart(game->engine(), kIroning);
        ASSERT_TRUE(game->load(kIroning));
        game->frames(1);
    }
    IdleHint& hint() { return present(game->engine().findObjectOfType<IdleHint>(), "IdleHint"); }
    // Both the hint's own flag and the object's place in the hierarchy must agree. A flag left on
    // over a hidden parent, or a missing hand, counts as not shown.
    bool handShown() {
        SceneObject* hand = hint().handObject();
        return hint().handShown() && hand && hand->activeInHierarchy();
    }
    // The extra 0.2 s, 12 frames at 60 a second, carries the clock past the limit so that rounding
    // in the frame times cannot leave it just short.
    void waitForHand() { game->seconds(IdleHint::kIdleSeconds + 0.2f); }
    // A full-screen picture that takes touches, on a canvas above the play, as a popup's shade is.
    SceneObject& shade() {
        // The canvas is returned rather than the picture, so hiding it takes the picture along.
        SceneObject& canvas = game->engine().createObject("Shade");
        auto& c = canvas.add<UiCanvas>();
        c.sortingLayer = "Mold";
        c.order = 47;
        SceneObject& picture = game->engine().createObject("Picture", &canvas);
        picture.add<UiImage>().size = {11.25f, 7.5f};
        return canvas;
    }
    std::unique_ptr<TestEngine> game;
};

TEST_F(IdleHintTest, WhatHidesTheHandAtOnce) {
    struct Case {
        const char* what;
        // The action gets the test itself because startIroning replaces the engine after this
        // table is built. Each lambda therefore reaches the engine through the test when it runs.
        std::function<void(IdleHintTest&)> act;
    };
    const Case cases[] = {
        {"back key", [](IdleHintTest& t) { t.game->back(); }},
        {"settings popup", [](IdleHintTest&) { GameManager::is_Setting = true; }},
        {"a touch in the world", [](IdleHintTest& t) { t.game->press({-5.3f, 3.3f}); }},
        {"a press on a control", [](IdleHintTest& t) {
             SceneObject& gear = present(t.game->find("game_Manager(Clone)/Canvas/Corner/SettingBtn/Gear"), "gear");
             t.game->press(present(gear.get<UiButton>(), "gear button").rect().center());
         }},
        {"a shade over the iron", [](IdleHintTest& t) { t.shade(); }},
        {"a modal popup", [](IdleHintTest& t) { ModalPopup::opened(t.shade()); }},
        {"the iron hidden", [](IdleHintTest& t) { t.game->find("Iron")->hide(); }},
        {"the iron destroyed", [](IdleHintTest& t) { t.game->engine().destroy(*t.game->find("Iron")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startIroning();
        waitForHand();
        // Without this check a case would pass when no hand had come at all. The single frame
        // after the action is what holds the hint to hiding at once.
        ASSERT_TRUE(handShown());
        c.act(*this);
        game->frames(1);
        EXPECT_FALSE(handShown());
    }
}

TEST_F(IdleHintTest, NoHandComesWhileSomethingCoversItsTarget) {
    for (bool popup : {true, false}) {
        SCOPED_TRACE(popup ? "settings popup" : "shade");
        startIroning();
        SceneObject* cover = nullptr;
        if (popup) GameManager::is_Setting = true;
        else cover = &shade();
        // Twice the wait is long enough for a hand that ignored the cover to appear.
        game->seconds(2 * IdleHint::kIdleSeconds);
        EXPECT_FALSE(handShown());
        if (popup) GameManager::is_Setting = false;
        else cover->hide();
        // The two waits bracket the limit. At 0.2 s short of it the hand must still be away, which
        // fails if time spent under the cover was counted. The next 0.4 s ends 0.2 s past it, when
        // the hand must be there.
        game->seconds(IdleHint::kIdleSeconds - 0.2f);
        EXPECT_FALSE(handShown()) << "the wait starts again once it is uncovered";
        game->seconds(0.4f);
        EXPECT_TRUE(handShown());
    }
}

TEST_F(IdleHintTest, TheHandLeavesWithItsScene) {
    waitForHand();
    ASSERT_TRUE(handShown());
    game->engine().requestScene(0);
    game->frames(1);
    int hands = 0;
    // Counting by name over the whole engine finds a leftover hand without asking the hint, which
    // belonged to the scene just left.
    game->engine().forEachObject([&](SceneObject& o) { hands += o.name() == "HintHand(Clone)" ? 1 : 0; });
    EXPECT_EQ(hands, 0);
}

TEST_F(IdleHintTest, ALiftedHandBobsAndAPressedOneSinksInCarryingAFaintIron) {
    waitForHand();
    SceneObject& picture = present(hint().handObject()->findChild("Hand"), "hand picture");
    SceneObject& iron = present(hint().handObject()->findChild("Carried/Copy"), "the carried copy");
    // Reversed extremes let the first lifted frame set both. With no lifted frame the difference
    // stays hugely negative and the last check fails too.
    float lowest = 1e9f, highest = -1e9f;
    int pressedFrames = 0, liftedFrames = 0;
    // One whole loop and a second to spare, in frames at 60 a second. A 2 s path with a 1 s pause
    // would give (2 + 1 + 1) * 60 = 240 frames, so both states come up wherever the loop stands at
    // the start.
    int loop = int((pathSeconds(hint().shownPath()) + IdleHint::kLoopPause + 1) * 60);
    for (int f = 0; f < loop; ++f) {
        game->frames(1);
        // The press shows as a picture scaled below 1. Pressed frames are skipped below, so the
        // sinking cannot pass for bobbing.
        bool pressed = picture.localScale().x < 1;
        EXPECT_EQ(iron.activeSelf(), pressed) << "the iron goes along only while the hand presses";
        if (pressed) {
            ++pressedFrames;
            continue;
        }
        ++liftedFrames;
        lowest = std::min(lowest, picture.localPosition().y);
        highest = std::max(highest, picture.localPosition().y);
    }
    EXPECT_GT(pressedFrames, 0);
    EXPECT_GT(liftedFrames, 0);
    EXPECT_GT(highest - lowest, IdleHint::kBobHeight / 2);
}

TEST(IdleHintFile, AStepWithAnUnknownMotionOrMissingObjectsIsRefused) {
    struct Case {
        const char* step;
        const char* field;
    };
    const Case cases[] = {
        {R"({"motion": "wave", "from": "Iron"})", "steps[0].motion"},
        {R"({"from": "Iron"})", "steps[0].motion"},
        {R"({"motion": "glide", "from": "Iron"})", "steps[0].to"},
        {R"({"motion": "tap"})", "steps[0].from"},
        {R"({"motion": "trace", "from": "Iron"})", "steps[0].chain"},
        {R"({"motion": "seam", "from": "Iron", "to": "Iron", "chain": [null]})", "steps[0].chain[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::filesystem::path dir = freshTempDir();
        std::filesystem::copy(fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir / "prefabs");
        std::ofstream(dir / "prefabs/hint_hand.json") << R"({"name": "HintHand"})";
        std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["hint.json"]})";
        // The step is spliced in as the sole entry of the array, which is why the expected fields
        // start with steps[0]. Each stream is a temporary that closes at the end of its statement,
        // so the files are complete before the engine reads them. The build list written above
        // holds this scene alone, making it scene 0.
        std::ofstream(dir / "scenes/hint.json")
            << R"({"objects": [{"name": "Iron"}, {"name": "Controller", "components": [{"type": "IdleHint", "hand": "hint_hand", "steps": [)"
            << c.step << "]}]}]}";
        TestEngine game(dir);
        EXPECT_FALSE(game.load(0));
        bool named = false;
        // The file and the field must stand in the same log line. Two separate messages with one
        // each do not count.
        for (const LogLine& line : game.engine().log().lines())
            named = named || (line.text.find("hint.json") != std::string::npos && line.text.find(c.field) != std::string::npos);
        EXPECT_TRUE(named) << "no error naming " << c.field;
    }
}

}  // namespace
}  // namespace thimble::test
