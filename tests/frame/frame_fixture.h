#pragma once
// Shared set-up for the frame's tests: the statics back at their start values, and a
// headless engine on the frame fixture (the real loading screen, stand-in scenes around it).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ads_script.h"
#include "ads/mob_ads_network.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/sprite_view.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {

enum FixtureScene { kLoading = 0, kMenu = 1, kDrag = 2, kStage = 3, kBroken = 4, kRequests = 5 };

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        MobAdsNetwork::instance = nullptr;
        t.emplace(fixtures() / "frame");
    }
    TestEngine& game() { return *t; }
    Engine& engine() { return t->engine(); }
    GameManager& manager() { return *GameManager::Instance(); }
    SpriteView& bar() { return present(present(t->find("FillingBar"), "FillingBar").get<SpriteView>(), "FillingBar's SpriteView"); }
    int played(const std::string& clip) { return t->playedCount(clip); }
    int errors() {
        int n = 0;
        for (auto& l : t->engine().log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    std::string firstError() {
        for (auto& l : t->engine().log().lines())
            if (l.level == LogLevel::Error) return l.text;
        return {};
    }
    std::optional<TestEngine> t;
};

}  // namespace thimble::test
