#pragma once
// The game from its first scene, as a fresh run: every static of the run back at its
// start value, the real scenes, and the simulated ads SDK answering at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/app_open_ad_manager.h"
#include "frame/frame_fixture.h"
#include "frame/game_manager.h"
#include "menus/main_script.h"
#include "menus/parental_gate.h"
#include "menus/rate_us_script.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "support/test_engine.h"

namespace thimble::test {

inline const char* const kNotice = "NoticeCanvas/start_privacy_Policy";
inline const char* const kPolicy = "PolicyCanvas/privacy_Policy";
inline const char* const kExit = "ExitCanvas/exit_Panel";
inline const char* const kGear = "game_Manager(Clone)/Canvas/Corner/SettingBtn/Gear";
inline const char* const kHome = "game_Manager(Clone)/Canvas/SettingPopup/Controls/Home";

// What a new process starts with.
inline void freshRun() {
    resetSharedState();
    MainScript::is_Create = false;
    RateUsScript::iterationCounter = 0;
    ParentalGate::lockedUntil = 0;
    AppOpenAdManager::instance.reset();
}

// Adverts that start and load at once, so each frame shows what the game asked for.
inline SimulatedAdsBehaviour readyAds() {
    SimulatedAdsBehaviour b;
    b.startSeconds = 0;
    b.loadSeconds = 0;
    return b;
}

// One run of the game on a settings file, which may be shared with an earlier run.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& settingsFile = {}) : te(gameAssets(), settingsFile) {}

    // The loading screen, then the main menu once its bar is full.
    void startGame() {
        ASSERT_TRUE(te.load(0));
        untilScene(1);
    }
    void untilScene(int scene) {
        for (int i = 0; i < 600 && te.engine().activeScene() != scene; ++i) te.frames(1);
        ASSERT_EQ(te.engine().activeScene(), scene);
        te.frames(1);  // the new scene's start steps
    }
    bool shown(const std::string& path) {
        SceneObject* o = te.find(path);
        return o && o->activeInHierarchy();
    }
    int logCount(const std::string& line) {
        int n = 0;
        for (auto& l : te.engine().log().lines()) n += l.text == line;
        return n;
    }
    int gameManagers() {
        int n = 0;
        for (auto& r : te.engine().roots()) n += r->name() == "game_Manager(Clone)" && !r->destroyed();
        return n;
    }
    int interstitialsShown() { return logCount("HandleInterstitialOpened event received"); }

    TestEngine te;
    SimulatedAdsSdk sdk{te.engine(), readyAds()};  // after the engine: it goes first
};

}  // namespace thimble::test
