#include "app/ads_manager_start.h"

#include <fstream>

#include "ads/ads_test_fixture.h"
#include "app/direct_start.h"

namespace thimble::test {
namespace {

// The game's own scenes: the manager authored in the loading screen.
class GameAdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { resetAdsStatics(); }
    TestEngine game{gameAssets()};
    // Needs the engine of game, so it has to be declared after it.
    SimulatedAdsSdk gameSdk{game.engine(), instantAds()};
};

struct FirstStart {
    const char* stored;   // the answer kept from an earlier run, or nullptr
    bool adsBeforeAnswer; // the loading screen's manager set to the old order
    bool started;
};

class LoadingManagerTest : public GameAdsManagerTest, public ::testing::WithParamInterface<FirstStart> {};

// Without an answer to the privacy notice the SDK is never called; a kept "ConsentSet"
// counts as an answer.
TEST_P(LoadingManagerTest, TheLoadingScreensManagerStartsTheSdkOnlyOnceThePrivacyNoticeIsAnswered) {
    const FirstStart& c = GetParam();
    if (c.stored) game.engine().settings().SetInt(c.stored, 1);
    ASSERT_TRUE(game.load(0));
    ASSERT_TRUE(MobAdsNetwork::instance);
    MobAdsNetwork::instance->adsBeforePrivacyAnswer = c.adsBeforeAnswer;
    game.frames(60);
    EXPECT_TRUE(MobAdsNetwork::instance->object().persistent());
    EXPECT_EQ(MobAdsNetwork::instance->initialized, c.started);
    EXPECT_EQ(gameSdk.initializeCalls(), int(c.started));
    EXPECT_EQ(gameSdk.requests().empty(), !c.started);
    EXPECT_EQ(gameSdk.screen().banner, c.started);
    EXPECT_FALSE(gameSdk.screen().mediumRectangle);  // no block over the play area
    EXPECT_EQ(game.logged("Adverts wait for the privacy answer"), !c.started);
    EXPECT_FALSE(game.logged("Enter a valid package name in inspector view!"));
}

INSTANTIATE_TEST_SUITE_P(Ads, LoadingManagerTest,
                         ::testing::Values(FirstStart{nullptr, false, false}, FirstStart{"Privacy", false, true},
                                           FirstStart{"ConsentSet", false, true}, FirstStart{nullptr, true, true}));

TEST_F(GameAdsManagerTest, ADirectStartMakesTheLoadingScreensManagerOnce) {
    // The second call must find the manager made by the first and leave it alone. No scene is
    // loaded yet, so the object checked below can only come from these calls.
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

// A loading screen the manager cannot be made from: one error naming its file, and no manager.
struct BadLoadingScreen {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* text;      // the loading screen's file, nullptr: no file
    const char* expected;  // a piece of the one error line
};

class BrokenLoadingScreen : public ::testing::TestWithParam<BadLoadingScreen> {
protected:
    void SetUp() override { resetAdsStatics(); }
};

TEST_P(BrokenLoadingScreen, GivesOneErrorNamingTheFileAndMakesNoManager) {
    auto dir = freshTempDir();
    std::filesystem::create_directories(dir / "scenes");
    { std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["loading.json"]})"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it. With a null text the build list still names a file that does not exist.
    if (GetParam().text) std::ofstream(dir / "scenes" / "loading.json") << GetParam().text;
    TestEngine t(dir);
    makeAdsManager(t.engine());
    EXPECT_FALSE(MobAdsNetwork::instance);
    // Counts all log lines, so a second message of whatever kind fails the test too.
    ASSERT_EQ(t.engine().log().lines().size(), 1u);
    const std::string& line = t.engine().log().lines().back().text;
    EXPECT_NE(line.find("loading.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLoadingScreen,
    ::testing::Values(BadLoadingScreen{"Missing", nullptr, "field \"scenes[0]\": no scene file \"loading.json\""},
                      BadLoadingScreen{"NotJson", R"({"objects": [)", "line 1, column 14: not valid JSON"},
                      BadLoadingScreen{"ObjectsNotAList", R"({"objects": 3})", "field \"objects\""},
                      BadLoadingScreen{"NoManager", R"({"objects": [{"name": "Canvas"}, 3]})", "no object \"AdsManager\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble::test
