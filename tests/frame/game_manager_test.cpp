// The game manager: its sounds and effects by index, the settings popup, and leaving from it.
#include <gtest/gtest.h>

#include <set>

#include "app/direct_start.h"
#include "frame_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

// Ends in a slash so a control's name can be appended as it stands. Appending a literal needs the
// std::string wrapper seen in the clicks, because two char pointers do not add.
constexpr const char* kControls = "game_Manager(Clone)/Canvas/SettingPopup/Controls/";

class GameManagerServices : public FrameTest {
protected:
    // The base set-up comes first: it resets the statics and creates the engine that engine() and
    // game() dereference. A failed ASSERT here makes the framework skip the test body, so the
    // tests may use the manager without a null check.
    void SetUp() override {
        FrameTest::SetUp();
        prepareDirectStart(engine(), kStage);
        ASSERT_TRUE(game().load(kStage));
        ASSERT_NE(GameManager::Instance(), nullptr);
        game().frames(1);
    }
    // Opens the popup the way a player does: the settings button, then its gear.
    void openSettings() {
        // The gear sits under the settings button, so the button is shown before the click. A
        // failed ASSERT ends only this helper, not the test that called it.
        manager().SettingButton(true, {-45, -130});
        ASSERT_TRUE(game().click("game_Manager(Clone)/Canvas/Corner/SettingBtn/Gear"));
        ASSERT_TRUE(GameManager::is_Setting);
    }
    // Asks for the state in the hierarchy, so a face also counts as hidden while the popup around
    // it is closed; call openSettings() first.
    bool shown(const std::string& face) { return game().find(kControls + face)->activeInHierarchy(); }
    // Counts since the manager was made, so a test that plays effects repeatedly must compare with
    // an earlier count. at() throws on an index outside the table.
    int plays(int effect) { return manager().paricleSystem.at(size_t(effect))->plays(); }
    bool musicPlaying() {
        for (auto& clip : game().audio().looping())
            if (clip == "music.ogg") return true;
        return false;
    }
};

using GameManagerCreation = FrameTest;

// Uses the plain frame fixture and loads no scene, so the loop found here was started while
// prepareDirectStart ran, before any frame.
TEST_F(GameManagerCreation, MusicLoopsFromTheMomentTheManagerExists) {
    prepareDirectStart(engine(), kStage);
    auto loops = game().audio().looping();
    EXPECT_NE(std::find(loops.begin(), loops.end(), "music.ogg"), loops.end());
    EXPECT_TRUE(game().find("game_Manager(Clone)")->persistent());
}

TEST_F(GameManagerServices, TablesAreLongEnoughForEveryIndexTheGameUses) {
    // The limits are the highest index used plus one: 12 effects allow 0 to 11, and 11 is the one
    // the finish celebration plays.
    EXPECT_GE(manager().btn_Sound.size(), 6u);
    EXPECT_GE(manager().other_Sound.size(), 10u);
    EXPECT_GE(manager().task_Sound.size(), 10u);  // the tool's celebration draws 0 to 9
    EXPECT_GE(manager().good_JobSound.size(), 12u);
    ASSERT_GE(manager().paricleSystem.size(), 12u);
    for (auto& effect : manager().paricleSystem) EXPECT_TRUE(effect) << "an unset particle effect";
}

TEST_F(GameManagerServices, AnIndexPastItsTablePlaysNothingAndTheGameGoesOn) {
    size_t before = game().audio().played().size();
    // The first number picks the clip and the second the effect, so the calls cover both tables,
    // with -1 for the side below zero.
    manager().TaskSound(99, 99, {0, 0});
    manager().ButtonSound(-1, 40, {0, 0});
    manager().AudioSourceLoop(50, true);
    game().frames(1);
    EXPECT_EQ(game().audio().played().size(), before);
}

TEST_F(GameManagerServices, StepCelebrationPicksOneRandomIndexForClipAndEffect) {
    std::set<int> seen;
    // If the six indexes are equally likely, the chance that 300 draws miss one is about 6 x
    // (5/6)^300, near 1e-23, so the set compared at the end does not make the test flaky.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> before;
        // Play counts add up over the rounds, so each round takes its own starting counts for the
        // 12 effects.
        for (int e = 0; e < 12; ++e) before.push_back(plays(e));
        size_t sounds = game().audio().played().size();
        manager().SoundPartilce(true, {1, 2});
        ASSERT_EQ(game().audio().played().size(), sounds + 1);
        const std::string& clip = game().audio().played().back().clip;
        // Character 5 is the digit after "task_": "task_4.ogg" gives 4. Rebuilding the name on the
        // next line rejects a longer number, since "task_10.ogg" would give 1 and then fail to
        // match "task_1.ogg".
        int r = clip[5] - '0';
        ASSERT_EQ(clip, "task_" + std::to_string(r) + ".ogg");
        // The comparison adds 1 for the drawn effect and 0 for the others, so with r = 4 only
        // effect 4 may have gone up.
        for (int e = 0; e < 12; ++e) ASSERT_EQ(plays(e), before[size_t(e)] + (e == r)) << "effect " << e;
        EXPECT_TRUE(nearlyEqual(manager().paricleSystem[size_t(r)]->object().position(), {1, 2, 0}));
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(GameManagerServices, FinishCelebrationPlaysFanfareSparkleAtTheCentreAndPraise) {
    // With false the point is ignored: {3, -2} is passed, yet effect 11 must stand at the origin.
    manager().SoundPartilce(false, {3, -2});
    EXPECT_EQ(played("task_0.ogg"), 1);
    EXPECT_EQ(played("praise_11.ogg"), 1);
    EXPECT_EQ(plays(11), 1);
    EXPECT_TRUE(nearlyEqual(manager().paricleSystem[11]->object().position(), {0, 0, 0}));
}

TEST_F(GameManagerServices, MusicTwiceComesBackOnWithItsFace) {
    openSettings();
    ASSERT_TRUE(game().click(std::string(kControls) + "MusicOn"));
    EXPECT_FALSE(manager().isMusic);
    EXPECT_FALSE(musicPlaying());
    EXPECT_TRUE(shown("MusicOff"));
    EXPECT_FALSE(shown("MusicOn"));
    // The face on show names the present state and is the one to press, so the second click goes
    // to MusicOff.
    ASSERT_TRUE(game().click(std::string(kControls) + "MusicOff"));
    EXPECT_TRUE(manager().isMusic);
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(shown("MusicOn"));
    EXPECT_FALSE(shown("MusicOff"));
}

TEST_F(GameManagerServices, SoundOffSilencesTheEffectChannelsButParticlesStillPlay) {
    // Started before the sound is switched off, so the test sees a running loop stopped and not
    // just a new one refused.
    manager().AudioSourceLoop(4, true);
    openSettings();
    ASSERT_TRUE(game().click(std::string(kControls) + "SoundOn"));
    EXPECT_TRUE(shown("SoundOff"));
    EXPECT_FALSE(manager().isSound);
    auto loops = game().audio().looping();
    EXPECT_EQ(std::find(loops.begin(), loops.end(), "other_4.ogg"), loops.end()) << "the loop goes quiet too";
    EXPECT_TRUE(musicPlaying()) << "music has its own toggle";

    // Counted only after the toggle, so clips played by the earlier clicks do not matter.
    size_t sounds = game().audio().played().size();
    manager().ButtonSound(4, 0, {1, 1});
    manager().TaskSound(3, 3, {0, 0});
    manager().GoodJobSound(2);
    manager().OtherSound(1);
    manager().AudioSourceLoop(1, true);
    EXPECT_EQ(game().audio().played().size(), sounds);
    EXPECT_EQ(plays(0), 1);
    EXPECT_TRUE(nearlyEqual(manager().paricleSystem[0]->object().position(), {1, 1, 0}));

    ASSERT_TRUE(game().click(std::string(kControls) + "SoundOff"));
    manager().ButtonclickSound(4);
    // Exactly one: the ButtonSound(4, ...) call made while sound was off was dropped, not kept for
    // later.
    EXPECT_EQ(played("btn_4.ogg"), 1);
}

TEST_F(GameManagerServices, LoopsStartFromTheOtherTableAndStopWhateverTheIndex) {
    manager().AudioSourceLoop(3, true);
    auto loops = game().audio().looping();
    EXPECT_NE(std::find(loops.begin(), loops.end(), "other_3.ogg"), loops.end());
    // A different index from the one started: stopping must not depend on the caller remembering
    // which loop is running.
    manager().AudioSourceLoop(18, false);
    loops = game().audio().looping();
    EXPECT_EQ(std::find(loops.begin(), loops.end(), "other_3.ogg"), loops.end());
}

TEST_F(GameManagerServices, ReplayReloadsThisSceneThroughTheLoadingScreenWithoutTheNotice) {
    GameManager::showAds = true;
    // Put up first so that finding the arrow hidden after the click proves that leaving hides it.
    manager().ArrowIndecator({1, 1}, {0, 0, 90}, true);
    openSettings();
    ASSERT_TRUE(game().click(std::string(kControls) + "Replay"));
    // No frame is stepped between the click and this check, so the change has already happened
    // when click() returns.
    EXPECT_EQ(engine().activeScene(), kLoading);
    EXPECT_EQ(LoadingScene::sceneIndex, kStage);
    EXPECT_FALSE(game().shown("Canvas/adsText"));
    EXPECT_FALSE(game().find("game_Manager(Clone)/Canvas/SettingPopup")->activeSelf());
    EXPECT_FALSE(manager().arrowIndicator->activeSelf());
    EXPECT_FALSE(GameManager::is_Setting) << "the loading screen's ads component, started before its first drawing, clears it";
    EXPECT_TRUE(AdsScript::is_Ads);
    // The bar needs 171 frames, 2.85 s at 60 frames a second, so 3 s is enough to reach the
    // target.
    game().seconds(3);
    EXPECT_EQ(engine().activeScene(), kStage);
}

TEST_F(GameManagerServices, HomeLeadsToTheMenuWithTheNotice) {
    openSettings();
    ASSERT_TRUE(game().click(std::string(kControls) + "Home"));
    EXPECT_EQ(engine().activeScene(), kLoading);
    EXPECT_EQ(LoadingScene::sceneIndex, kMenu);
    EXPECT_TRUE(GameManager::showAds) << "the advert notice is asked for; with no advert ready it waits";
    EXPECT_TRUE(AdsScript::is_Ads);
    game().seconds(3);
    EXPECT_EQ(engine().activeScene(), kMenu);
    EXPECT_NE(GameManager::Instance(), nullptr) << "the manager survives every change";
}

TEST_F(GameManagerServices, CloseAndTheSettingsButtonShutThePopup) {
    openSettings();
    ASSERT_TRUE(game().click("game_Manager(Clone)/Canvas/SettingPopup/Close"));
    EXPECT_FALSE(GameManager::is_Setting);
    EXPECT_FALSE(manager().setting_Popup->activeSelf());
    // Close has just cleared the mark, so it is set again by hand to show that
    // SettingButton(false) clears it by itself.
    GameManager::is_Setting = true;
    manager().SettingButton(false, {0, 0});
    EXPECT_FALSE(GameManager::is_Setting);
    EXPECT_FALSE(manager().setting_Btn->activeSelf());
}

TEST_F(GameManagerServices, HintLoopJumpsBackPausesAndGlides) {
    // The goal comes first and the start second: the hand appears at {-2, 1} and glides to {2,
    // -1}.
    manager().IndicatorMove({2, -1}, {-2, 1}, {0, 0, 30}, true);
    SceneObject* hand = manager().indicator.get();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(nearlyEqual(hand->position(), {-2, 1, 0}));
    EXPECT_FLOAT_EQ(hand->rotation().z, 30);
    game().seconds(0.1f);
    EXPECT_TRUE(nearlyEqual(hand->position(), {-2, 1, 0})) << "still pausing";
    // Brings the total to 1.15 s, by which time the pause and the glide are both over; two more
    // frames then put the hand back at its start.
    game().seconds(1.05f);
    EXPECT_TRUE(nearlyEqual(hand->position(), {2, -1, 0}, 1e-3f));
    game().frames(2);
    EXPECT_TRUE(nearlyEqual(hand->position(), {-2, 1, 0})) << "the next pass starts over";
    manager().IndicatorMove({0, 0}, {0, 0}, {0, 0, 0}, false);
    EXPECT_TRUE(manager().isActive) << "false neither starts nor stops";
}

TEST_F(GameManagerServices, IndicatorsShowAtAPointOrOnlyHide) {
    manager().JaliIndecator({1.5f, -0.5f}, {0, 0, 45}, true);
    SceneObject* net = manager().jaliIndicator.get();
    EXPECT_TRUE(net->activeSelf());
    EXPECT_TRUE(nearlyEqual(net->localPosition(), {1.5f, -0.5f, 0}));
    EXPECT_FLOAT_EQ(net->rotation().z, 45);
    // A new point is passed on purpose, so an unchanged position shows that the hiding call did
    // not move the net.
    manager().JaliIndecator({3, 3}, {0, 0, 0}, false);
    EXPECT_FALSE(net->activeSelf());
    EXPECT_TRUE(nearlyEqual(net->localPosition(), {1.5f, -0.5f, 0})) << "hiding ignores the point";
}

TEST_F(GameManagerServices, InstanceFindsTheNextManagerOnceTheFirstIsGone) {
    GameManager* first = GameManager::Instance();
    // The frame lets the destruction finish. Instance() must then give null and not the old
    // pointer, and must look again once another manager exists.
    engine().destroy(first->object());
    game().frames(1);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    prepareDirectStart(engine(), kStage);
    EXPECT_NE(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace thimble::test
