#pragma once
// Shared set-up for the frame's tests: the statics back at their start values, and a
// headless engine on the frame fixture (the real loading screen, stand-in scenes around it).
#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_script.h"
#include "ads/mob_ads_network.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/sprite_view.h"
#include "support/test_engine.h"

namespace thimble::test {

enum FixtureScene { kLoading = 0, kMenu = 1, kDrag = 2, kStage = 3 };

inline void resetSharedState() {
    GameController::Counter = 0;
    GameController::mapScene_Id = 0;
    GameController::stop = false;
    GameController::isRate_US = false;
    GameManager::showAds = false;
    GameManager::Ads_Intialize = true;
    GameManager::is_Setting = false;
    GameManager::cloth_Id = 0;
    LoadingScene::sceneIndex = 1;
    AdsScript::is_Ads = false;
    AdsScript::is_Active = false;
    MobAdsNetwork::instance = nullptr;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        t.emplace(fixtures() / "frame");
    }
    TestEngine& game() { return *t; }
    Engine& engine() { return t->engine(); }
    GameManager& manager() { return *GameManager::Instance(); }
    SpriteView& bar() { return *t->find("FillingBar")->get<SpriteView>(); }
    int played(const std::string& clip) { return t->playedCount(clip); }
    int errors() {
        int n = 0;
        for (auto& l : t->engine().log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    std::optional<TestEngine> t;
};

}  // namespace thimble::test
