// The dress catalogue as a child uses it: open the book, tap a dress, go on. Every dress
// of both shelves is picked once, each in a fresh catalogue.
#include <gtest/gtest.h>

#include "app/direct_start.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

// Opens the dress catalogue, scene 2, picks dresses by tapping them and checks what the pick
// leaves for the later scenes: the road, the two colours held by the game manager and the Next
// control. The two shelves are described as data, so the same checks run over both. A pick changes
// the catalogue for good, so the test that walks the shelves sets the scene up again before each
// dress. The last test stands outside the fixture, because the fixture's set-up provides a game
// manager.
constexpr const char* kBook = "Canvas/Catalogue";
constexpr const char* kNext = "Canvas/Next";

// What differs between the shelves. Picking from one hides the other shelf's page and shows this
// shelf's preview, and road is the value the pick must leave in mapScene_Id: 1 for a saree, 0 for
// a maxi.
struct Shelf {
    const char* path;
    const char* otherPart;  // the catalogue part that gives way to the preview
    const char* preview;
    int road;
};
const Shelf kSarees{"Canvas/Catalogue/SareePage/Sarees", "Canvas/Catalogue/MaxiPage",
                    "Canvas/Catalogue/SareePreview", 1};
const Shelf kMaxis{"Canvas/Catalogue/MaxiPage/Maxis", "Canvas/Catalogue/SareePage",
                   "Canvas/Catalogue/MaxiPreview", 0};

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshRun();
        GameController::mapScene_Id = -1;  // neither road, so a pick must set it
        // Loading scene 2 alone leaves no game manager, as the last test relies on; this call
        // comes first so that the catalogue finds one.
        prepareDirectStart(te.engine(), 2);
        ASSERT_TRUE(te.load(2));
        te.frames(1);
    }
    bool shown(const std::string& path) { return te.find(path)->activeInHierarchy(); }
    void openBook() { ASSERT_TRUE(te.click(std::string(kBook) + "/Open")); }
    static Rgba colourOf(SceneObject* o) { return o->get<UiImage>()->color; }

    TestEngine te;
};

// Compares channel by channel, so a failure names the one that differs, and allows for float
// rounding.
void expectSameColour(Rgba a, Rgba b) {
    EXPECT_FLOAT_EQ(a.r, b.r);
    EXPECT_FLOAT_EQ(a.g, b.g);
    EXPECT_FLOAT_EQ(a.b, b.b);
    EXPECT_FLOAT_EQ(a.a, b.a);
}

TEST_F(CatalogueTest, TheBookOpensOnBothShelvesAndNextWaitsForAPick) {
    EXPECT_FALSE(shown(kNext));
    EXPECT_FALSE(te.find(kBook)->get<UiImage>()->enabled);
    openBook();
    EXPECT_FALSE(shown(std::string(kBook) + "/Open"));
    EXPECT_TRUE(te.find(kBook)->get<UiImage>()->enabled);
    EXPECT_TRUE(shown(kSarees.path));
    EXPECT_TRUE(shown(kMaxis.path));
    EXPECT_EQ(te.playedCount("btn_5.ogg"), 1);
    EXPECT_FALSE(GameManager::Instance()->arrowIndicator->activeSelf());
    // Waiting a second shows that Next is brought by a pick and not by time passing.
    te.seconds(1);
    EXPECT_FALSE(shown(kNext));
}

TEST_F(CatalogueTest, EveryDressSetsItsRoadAndTheColoursOfItsTwoParts) {
    for (const Shelf* shelf : {&kSarees, &kMaxis}) {
        int dresses = te.find(shelf->path)->childCount();
        // An empty shelf would let the loop below pass without checking anything.
        ASSERT_GE(dresses, 4);
        for (int d = 0; d < dresses; ++d) {
            // The previous pick left the buttons off and one page hidden, so the scene is loaded
            // afresh. The dress is looked up only afterwards, because a pointer from before the
            // load would belong to the old scene.
            SetUp();
            SceneObject* dress = te.find(shelf->path)->child(d);
            SCOPED_TRACE(dress->name());
            openBook();
            // The engine outlives the passes and its sound count keeps growing, so the tap is
            // measured against the count just before it.
            int clicks = te.playedCount("btn_4.ogg");
            ASSERT_TRUE(te.click(dress->path()));

            EXPECT_EQ(GameController::mapScene_Id, shelf->road);
            GameManager* gm = GameManager::Instance();
            // The first two children of a dress carry its colours: child 0 the body, child 1 the
            // skirt.
            expectSameColour(gm->body_color, colourOf(dress->child(0)));
            expectSameColour(gm->skirt_color, colourOf(dress->child(1)));
            EXPECT_NE(gm->body_color.g, colourOf(dress).g);  // not the picture's own colour
            EXPECT_FALSE(shown(shelf->otherPart));
            EXPECT_TRUE(shown(shelf->preview));
            EXPECT_EQ(te.find(shelf->preview)->get<UiImage>()->sprite, dress->get<UiImage>()->sprite);
            // The loop takes in the picked dress too: after one pick the whole shelf is locked,
            // along with the extra button some dresses have as their third child.
            for (auto& other : te.find(shelf->path)->children()) {
                EXPECT_FALSE(other->get<UiButton>()->interactable) << other->name();
                if (other->childCount() > 2) {  // a dress with a control of its own
                    EXPECT_FALSE(other->child(2)->get<UiButton>()->interactable) << other->name();
                }
            }
            EXPECT_TRUE(shown(kNext));
            EXPECT_EQ(te.playedCount("btn_4.ogg"), clicks + 1);
        }
    }
}

TEST_F(CatalogueTest, ThePreviewPopsToFullSizeInHalfASecond) {
    SceneObject* preview = te.find(kMaxis.preview);
    Vec3 start = preview->localScale();
    // The preview must begin below full size, or the growth checked below would prove nothing.
    ASSERT_LT(start.x, 1);
    openBook();
    ASSERT_TRUE(te.click(std::string(kMaxis.path) + "/Maxi1"));
    te.seconds(0.2f);
    EXPECT_GT(preview->localScale().x, start.x);
    EXPECT_LT(preview->localScale().x, 1);
    // Together the waits come to 0.55 seconds, just past the half second the pop takes.
    te.seconds(0.35f);
    EXPECT_FLOAT_EQ(preview->localScale().x, 1);
    EXPECT_FLOAT_EQ(preview->localScale().y, 1);
    // The pop ends at a scale of (1, 1, 0), so z is expected to be 0 and not 1.
    EXPECT_FLOAT_EQ(preview->localScale().z, 0);
}

TEST_F(CatalogueTest, NextLeavesForChoosingMaterialWithTheAdvertNotice) {
    openBook();
    ASSERT_TRUE(te.click(std::string(kSarees.path) + "/Saree2"));
    // Raised beforehand so that the check below shows Next clearing it.
    AdsScript::is_Ads = true;
    ASSERT_TRUE(te.click(kNext));
    // Scene 0 is the loading screen; the scene it will go on to, 3, waits in sceneIndex.
    EXPECT_EQ(te.engine().activeScene(), 0);
    EXPECT_EQ(LoadingScene::sceneIndex, 3);
    EXPECT_TRUE(GameManager::showAds) << "the advert notice is asked for; with no advert ready it waits";
    EXPECT_FALSE(AdsScript::is_Ads);
    // One for the dress and one for Next; opening the book plays btn_5.ogg instead.
    EXPECT_EQ(te.playedCount("btn_4.ogg"), 2);
}

// A catalogue started without the game manager (none was made, or it is gone) still picks a dress.
TEST(CatalogueWithoutGameManager, PicksADressWithoutSoundOrColours) {
    // There is no fixture here, so the statics are reset by hand, before the engine is made.
    freshRun();
    TestEngine te;
    ASSERT_TRUE(te.load(2));
    te.frames(1);
    // The premise of the test: if a manager were present, the silent pick below would mean
    // something else.
    ASSERT_EQ(GameManager::Instance(), nullptr);
    ASSERT_TRUE(te.click(std::string(kBook) + "/Open"));
    ASSERT_TRUE(te.click(std::string(kSarees.path) + "/Saree3"));
    EXPECT_EQ(GameController::mapScene_Id, 1);
    EXPECT_TRUE(te.find(kNext)->activeInHierarchy());
    EXPECT_EQ(te.playedCount("btn_4.ogg"), 0);
}

}  // namespace
}  // namespace thimble::test
