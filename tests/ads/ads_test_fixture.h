#pragma once
// A headless engine on the ads fixture scenes with the simulated SDK installed. The SDK
// answers at once (no start delay, no load latency) unless a test says otherwise; every
// frame still waits until its worker thread has delivered what fell due.
#include <gtest/gtest.h>

#include "ads/ads_script.h"
#include "ads/app_open_ad_manager.h"
#include "ads/mob_ads_network.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/simulated_ads/simulated_ads_sdk.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {

inline SimulatedAdsBehaviour instantAds() {
    SimulatedAdsBehaviour b;
    b.startSeconds = 0;
    b.loadSeconds = 0;
    b.videoSeconds = 2;
    return b;
}

// The statics of a fresh run.
inline void resetAdsStatics() {
    resetSharedState();
    AppOpenAdManager::instance.reset();
}

class AdsTest : public ::testing::Test {
protected:
    // A player who answered the privacy notice in an earlier run; first-run tests forget it.
    void SetUp() override {
        resetAdsStatics();
        te.engine().settings().SetInt("Privacy", 2);
    }
    void forgetPrivacyAnswer() { te.engine().settings().SetInts({}, {"Privacy"}); }
    void TearDown() override { AppOpenAdManager::instance.reset(); }

    MobAdsNetwork& manager() { return *MobAdsNetwork::instance; }
    // Scene 0 with the manager, run until the SDK has started and every format has loaded.
    void startManager() {
        ASSERT_TRUE(te.load(0));
        te.frames(3);
        ASSERT_TRUE(manager().initialized);
    }
    int logCount(const std::string& line) {
        int n = 0;
        for (auto& l : te.engine().log().lines()) n += l.text == line;
        return n;
    }
    std::vector<std::string> loadsOf(const std::vector<std::string>& units) const {
        std::vector<std::string> out;
        for (auto& u : sdk.loads())
            if (std::find(units.begin(), units.end(), u) != units.end()) out.push_back(u);
        return out;
    }

    TestEngine te{fixtures() / "ads"};
    SimulatedAdsSdk sdk{te.engine(), instantAds()};  // after the engine: it goes first
};

}  // namespace thimble::test
