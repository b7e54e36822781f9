#include "app/ads_manager_start.h"

#include "ads/ads_test_fixture.h"
#include "app/direct_start.h"

namespace thimble::test {
namespace {

// The game's own scenes: the manager authored in the loading screen.
class GameAdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { resetAdsStatics(); }
    TestEngine game{gameAssets()};
    SimulatedAdsSdk gameSdk{game.engine(), instantAds()};
};

TEST_F(GameAdsManagerTest, TheLoadingScreenHoldsAManagerThatStartsTheSdkAndShowsTheBanner) {
    ASSERT_TRUE(game.load(0));
    game.frames(4);
    ASSERT_TRUE(MobAdsNetwork::instance);
    EXPECT_TRUE(MobAdsNetwork::instance->object().persistent());
    EXPECT_TRUE(MobAdsNetwork::instance->initialized);
    EXPECT_TRUE(gameSdk.screen().banner);
    EXPECT_FALSE(gameSdk.screen().mediumRectangle);  // no block over the play area
    EXPECT_FALSE(game.logged("Enter a valid package name in inspector view!"));
}

TEST_F(GameAdsManagerTest, ADirectStartMakesTheLoadingScreensManagerOnce) {
    prepareDirectStart(game.engine(), 4);
    prepareDirectStart(game.engine(), 4);
    ASSERT_TRUE(MobAdsNetwork::instance);
    EXPECT_EQ(game.engine().findObjectsOfType<MobAdsNetwork>(true).size(), 1u);
    EXPECT_EQ(&MobAdsNetwork::instance->object(), game.find("AdsManager"));
    EXPECT_TRUE(MobAdsNetwork::instance->adNativePanel);
    EXPECT_EQ(MobAdsNetwork::instance->InterstitialIds.size(), 2u);
    ASSERT_TRUE(game.load(4));
    game.frames(4);
    EXPECT_TRUE(MobAdsNetwork::instance->initialized);
}

}  // namespace
}  // namespace thimble::test
