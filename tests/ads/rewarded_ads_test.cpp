// Locked options of both decoration scenes, unlocked by rewarded videos of the simulated
// SDK and restored from the settings store at the next start of the scene.
#include "ads/rewarded_ads.h"

#include <gtest/gtest.h>

#include "ads_test_fixture.h"
#include "app/direct_start.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

constexpr int kMaxi = 8, kSaree = 11;
const std::string kWatchPopup = "PopupCanvas/WatchVideo", kFailPopup = "PopupCanvas/NoVideo";

// Carries no parameter itself, because the two suites built on it take different parameter types.
// te is declared before sdk: sdk is built from te's engine and is destroyed before it.
class RewardedFixture : public ::testing::Test {
protected:
    // The ads code keeps its instances in statics that outlive a test, so they are cleared before
    // a scene starts.
    void SetUp() override {
        resetAdsStatics();
        MobAdsNetwork::instance = nullptr;
    }
    // Runs before the members are destroyed, so the static manager is released while te and sdk
    // still exist.
    void TearDown() override { AppOpenAdManager::instance.reset(); }
    // The network is set first, so the direct start and the scene load already run under it. In
    // these tests 0 means offline, while 1 and 2 are online.
    void start(int network = 2) {
        te.platform().setNetwork(network);
        prepareDirectStart(te.engine(), scene);
        ASSERT_TRUE(te.load(scene));
        te.frames(3);
    }
    // Looks the component up on every call instead of keeping a reference, so the helpers built on
    // it also work after a test loads the scene again.
    RewardedAds& rewards() { return *te.engine().findObjectOfType<RewardedAds>(); }
    SceneObject& lock(int i) { return *rewards().rewarded.at(size_t(i)); }
    UiButton& itemButton(int i) { return *lock(i).parent()->get<UiButton>(); }
    // A path that finds no object counts as not shown, the same as an inactive one.
    bool shown(const std::string& path) { return te.find(path) && te.find(path)->activeInHierarchy(); }
    // Opens the lock's page and taps the lock, then the popup's watch control.
    void watch(int i) {
        // The character after "Pages/Page" picks the tab: a lock under Pages/Page2 needs
        // Canvas/Tabs/Tab2 clicked first. This reads one character, so page numbers must stay
        // single digits.
        std::string path = lock(i).path();
        const std::string pages = "Pages/Page";
        char page = path.at(path.find(pages) + pages.size());
        ASSERT_TRUE(te.click(std::string("Canvas/Tabs/Tab") + page));
        ASSERT_TRUE(te.click(path));
        ASSERT_TRUE(shown(kWatchPopup));
        EXPECT_EQ(rewards().id, i);
        ASSERT_TRUE(te.click(kWatchPopup + "/Watch"));
    }
    // The comparison adds 1 for a load of the rewarded unit and 0 for other units.
    int rewardedLoads() {
        int n = 0;
        for (auto& unit : sdk.loads()) n += unit == MobAdsNetwork::instance->RewardedVideoId;
        return n;
    }

    int scene = kMaxi;
    TestEngine te;
    SimulatedAdsSdk sdk{te.engine(), instantAds()};
};

class RewardedTest : public RewardedFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RewardedFixture::SetUp();
        // start() reads scene, so the parameter must replace the default before the test body
        // runs.
        scene = GetParam();
    }
};

TEST_P(RewardedTest, AFreshInstallKeepsEveryItemLocked) {
    start();
    // The tests of this suite address locks by index up to 3, so four is the least they can work
    // with.
    ASSERT_GE(rewards().rewarded.size(), 4u);
    for (int i = 0; i < int(rewards().rewarded.size()); ++i) {
        EXPECT_TRUE(lock(i).activeSelf()) << i;
        EXPECT_FALSE(itemButton(i).interactable) << i;
        EXPECT_FALSE(te.engine().settings().HasKey("REWARDED" + std::to_string(i)));
    }
    EXPECT_FALSE(shown(kWatchPopup));
    EXPECT_FALSE(shown(kFailPopup));
}

TEST_P(RewardedTest, AWatchedVideoUnlocksForGoodExceptItemZeroWhichLastsOnlyUntilTheSceneIsLeft) {
    start();
    for (int item : {2, 0}) {
        watch(item);
        EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::Rewarded);
        // The wait runs 0.2 s past the video's length, and the checks come before
        // closeFullScreen(): the unlock must not depend on that call.
        te.seconds(instantAds().videoSeconds + 0.2f);
        EXPECT_FALSE(shown(kWatchPopup));
        EXPECT_FALSE(lock(item).activeSelf());
        EXPECT_TRUE(itemButton(item).interactable);
        // The stored value is the item's own index, so item 2 stores 2 and item 0 stores 0. The
        // HasKey check after the loop proves that the 0 was really written.
        EXPECT_EQ(te.engine().settings().GetInt("REWARDED" + std::to_string(item)), item);
        sdk.closeFullScreen();
        te.frames(3);
    }
    EXPECT_TRUE(te.engine().settings().HasKey("REWARDED0"));

    // The second load has only the settings store to restore from. Item 2 comes back unlocked,
    // item 0 is locked again although its key exists, and items 1 and 3 were never watched.
    ASSERT_TRUE(te.load(scene));
    te.frames(1);
    EXPECT_FALSE(lock(2).activeSelf());
    EXPECT_TRUE(itemButton(2).interactable);
    EXPECT_FALSE(shown(kWatchPopup));
    for (int stillLocked : {0, 1, 3}) {
        EXPECT_TRUE(lock(stillLocked).activeSelf()) << stillLocked;
        EXPECT_FALSE(itemButton(stillLocked).interactable) << stillLocked;
    }
}

struct FailCase {
    int scene;
    int network;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it has
// to stay in the namespace of FailCase.
void PrintTo(const FailCase& c, std::ostream* os) { *os << "scene " << c.scene << ", network " << c.network; }

class RewardFailTest : public RewardedFixture, public ::testing::WithParamInterface<FailCase> {
protected:
    void SetUp() override {
        RewardedFixture::SetUp();
        scene = GetParam().scene;
    }
};

TEST_P(RewardFailTest, WithoutAVideoTheFailurePopupSaysWhyAndOnlineANewVideoStartsLoading) {
    bool online = GetParam().network != 0;
    SimulatedAdsBehaviour noFill = instantAds();
    // Set before start(), so that requests made while the scene starts go unfilled too.
    noFill.fill = false;
    sdk.setBehaviour(noFill);
    start(GetParam().network);
    EXPECT_EQ(MobAdsNetwork::instance->initialized, online);
    // Counted after the start, so the later difference comes from the tap alone: one more load
    // online, none offline.
    int loads = rewardedLoads();
    watch(1);
    EXPECT_FALSE(shown(kWatchPopup));
    EXPECT_TRUE(shown(kFailPopup));
    EXPECT_EQ(shown(kFailPopup + "/Messages/Offline"), !online);
    EXPECT_EQ(shown(kFailPopup + "/Messages/NoAd"), online);
    EXPECT_EQ(rewardedLoads(), loads + (online ? 1 : 0));
    EXPECT_TRUE(lock(1).activeSelf());
    ASSERT_TRUE(te.click(kFailPopup + "/Ok"));
    EXPECT_FALSE(shown(kFailPopup));
}

// Both scenes run offline, and the two online values are split between them: 2 for kMaxi and 1 for
// kSaree.
INSTANTIATE_TEST_SUITE_P(Decoration, RewardFailTest,
                         ::testing::Values(FailCase{kMaxi, 0}, FailCase{kMaxi, 2}, FailCase{kSaree, 0},
                                           FailCase{kSaree, 1}));

TEST_P(RewardedTest, AVideoClosedBeforeItsRewardUnlocksNothing) {
    SimulatedAdsBehaviour closeEarly = instantAds();
    closeEarly.rewardedClose = SimulatedAdsBehaviour::Close::BeforeReward;
    sdk.setBehaviour(closeEarly);
    start();
    watch(1);
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::Rewarded);
    te.seconds(closeEarly.videoSeconds + 0.5f);
    // The test never calls closeFullScreen() here; the simulated ad closes by itself within the
    // waiting time.
    EXPECT_EQ(sdk.screen().fullScreen, FullScreenAd::None);
    EXPECT_TRUE(lock(1).activeSelf());
    EXPECT_FALSE(itemButton(1).interactable);
    EXPECT_FALSE(te.engine().settings().HasKey("REWARDED1"));
    EXPECT_TRUE(shown(kWatchPopup));  // the popup stays as it was
    ASSERT_TRUE(te.click(kWatchPopup + "/No"));
    EXPECT_FALSE(shown(kWatchPopup));
}

INSTANTIATE_TEST_SUITE_P(Decoration, RewardedTest, ::testing::Values(kMaxi, kSaree));

}  // namespace
}  // namespace thimble::test
