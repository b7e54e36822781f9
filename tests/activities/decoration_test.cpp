// Both decoration scenes as the child plays them: the dress in its catalogue colours,
// colour, style, pattern, saree and jewellery options, and the leave controls.
#include "activities/decoration.h"

#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_script.h"
#include "ads/mob_ads_network.h"
#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "frame/dress_figure.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "frame/wardrobe.h"
#include "platform/particle_effect.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

// Loads the maxi or the saree decoration scene into a test engine with known body and skirt
// colours, presses controls by object path, and reads the outcome back from tints, picture names,
// sound counts and the active scene. start() has to run before the other helpers, because they
// look objects up in the loaded scene. Singletons and statics such as GameManager and
// GameController outlive a test, so SetUp resets them first. The parameterised suites run one
// script over a table of cases drawn from both scenes.
constexpr int kMaxi = 8, kSaree = 11;
constexpr Rgba kBodyColour{0.2f, 0.4f, 0.9f, 1}, kSkirtColour{1, 0.8f, 0.2f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
const std::string kPages = "Canvas/Panel/Pages/";

// The tolerance of 0.002 is about half of one 8-bit colour step (1/255 is roughly 0.0039), so
// rounding passes but a neighbouring shade fails.
bool sameColour(Rgba a, Rgba b) {
    return nearlyEqual(a.r, b.r, 2e-3f) && nearlyEqual(a.g, b.g, 2e-3f) && nearlyEqual(a.b, b.b, 2e-3f) &&
           nearlyEqual(a.a, b.a, 2e-3f);
}

class DecorationTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        GameController::stop = true;  // the scene's start must clear it
        MobAdsNetwork::instance = nullptr;
    }
    // The colours go in after the direct start is prepared and before the load, so the scene finds
    // them when it dresses the model. The single frame lets the scene's start code run before a
    // test looks at anything.
    void start(int scene) {
        prepareDirectStart(t.engine(), scene);
        GameManager::Instance()->body_color = kBodyColour;
        GameManager::Instance()->skirt_color = kSkirtColour;
        ASSERT_TRUE(t.load(scene));
        t.frames(1);
    }
    SceneObject& obj(const std::string& path) {
        SceneObject* o = t.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    SpriteView& sprite(const std::string& path) { return *obj(path).get<SpriteView>(); }
    UiImage& image(const std::string& path) { return *obj(path).get<UiImage>(); }
    // A failed ASSERT returns from press() alone, so the calling test carries on; the control's
    // path in the message tells which press went wrong.
    void press(const std::string& control) { ASSERT_TRUE(t.click(control)) << control; }
    void openTab(int tab) { press("Canvas/Tabs/Tab" + std::to_string(tab)); }

    TestEngine t;
};

TEST_F(DecorationTest, TheMaxiWearsItsCatalogueColoursAndTheSkirtsTrimKeepsItsOwn) {
    start(kMaxi);
    EXPECT_FALSE(GameController::stop);
    EXPECT_TRUE(sameColour(sprite("Dress/Bodice").tint, kBodyColour));
    EXPECT_TRUE(sameColour(sprite("Dress/Skirt").tint, kSkirtColour));
    // The lace hangs under the skirt in the object tree, so white here shows that the skirt's tint
    // is not handed down to it.
    EXPECT_TRUE(sameColour(sprite("Dress/Skirt/Lace").tint, kWhite));
    // Both leave controls stay hidden until the first option is chosen.
    EXPECT_FALSE(obj("Canvas/Home").activeSelf());
    EXPECT_FALSE(obj("Canvas/NewDress").activeSelf());
}

TEST_F(DecorationTest, TheSareesFirstTwoPartsTakeTheSkirtColourAndTheBordersTheBodyColour) {
    start(kSaree);
    EXPECT_TRUE(sameColour(sprite("Dress/Blouse").tint, kBodyColour));
    SceneObject& skirt = obj("Dress/Skirt");
    EXPECT_TRUE(sameColour(skirt.get<SpriteView>()->tint, kSkirtColour));
    // The split below depends on four children: indices 0 and 1 take the skirt colour, 2 and 3 the
    // body colour. Without this check an empty skirt would pass the loop unnoticed.
    ASSERT_EQ(skirt.childCount(), 4);
    for (int i = 0; i < skirt.childCount(); ++i)
        EXPECT_TRUE(sameColour(skirt.child(i)->get<SpriteView>()->tint, i < 2 ? kSkirtColour : kBodyColour))
            << skirt.child(i)->name();
    EXPECT_FALSE(obj("Dress/Saree").activeSelf());
}

// One colour choice: which tab to open, which swatch to press, and which part must change. The
// swatch is a full path, unlike PictureCase::option, which is relative to kPages.
struct ColourCase {
    int scene;
    int tab;
    std::string swatch;   // a control named "Body"
    std::string part;     // the part of the open category
    // A part of another category, whose tint must survive the press.
    std::string untouched;
};

// GoogleTest finds this overload by argument lookup and prints the scene and control in failure
// messages instead of raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.scene << " " << c.swatch; }

class ColourOptionTest : public DecorationTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourOptionTest, AColourRecoloursTheOpenCategorysPartAndTheFivePreviewsOfPageOne) {
    const ColourCase& c = GetParam();
    start(c.scene);
    openTab(c.tab);
    // Opening a tab must also close the other pages: with tab 1 open, Page1 is active and pages 0,
    // 2 and 3 are not.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(obj(kPages + "Page" + std::to_string(k)).activeSelf(), k == c.tab) << k;
    // Copied by value, because sprite() returns the live component and its tint could change with
    // the press.
    Rgba before = sprite(c.untouched).tint;
    ASSERT_EQ(obj(c.swatch).name(), "Body");
    // The expected colour is read off the swatch before the press, so nothing the press repaints
    // can alter it.
    Rgba colour = image(c.swatch).color;
    press(c.swatch);
    EXPECT_TRUE(sameColour(sprite(c.part).tint, colour));
    EXPECT_TRUE(sameColour(sprite(c.untouched).tint, before));
    SceneObject& previews = obj(kPages + "Page1");
    // The previews are the first five children of Page1 and are recoloured even when the choice
    // was made on tab 0, while Page1 itself is closed.
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(sameColour(previews.child(k)->get<UiImage>()->color, colour)) << k;
    EXPECT_TRUE(obj("Canvas/Home").activeSelf());
    EXPECT_TRUE(obj("Canvas/NewDress").activeSelf());
    // Two controls were pressed but the clip played once: choosing a colour clicks, opening a tab
    // does not.
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Decoration, ColourOptionTest,
    ::testing::Values(ColourCase{kMaxi, 0, kPages + "Page0/Body", "Dress/Bodice", "Dress/Skirt"},
                      ColourCase{kMaxi, 1, kPages + "Page1/Body", "Dress/Skirt", "Dress/Bodice"},
                      ColourCase{kSaree, 1, kPages + "Page1/Body", "Dress/Blouse", "Dress/Skirt"}));

// One picture choice. The option is a path below kPages, and the picture is the sprite name the
// part must carry afterwards.
struct PictureCase {
    int scene;
    int tab;
    std::string option;
    std::string part;          // takes a new picture
    std::string picture;
    std::string tinted;        // takes the option's colour; empty: no part changes colour
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.scene << " " << c.option; }

class PictureOptionTest : public DecorationTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureOptionTest, AnOptionSwapsThePictureOfItsPartAndAPatternAlsoColoursTheSash) {
    const PictureCase& c = GetParam();
    start(c.scene);
    openTab(c.tab);
    Rgba partTint = sprite(c.part).tint;
    press(kPages + c.option);
    EXPECT_EQ(sprite(c.part).sprite, c.picture);
    // With no tinted part named, the swap must leave the part's own tint alone, so a restyled
    // skirt keeps the colour chosen earlier. A pattern instead hands its option's colour to a
    // second part, the sash or the belt.
    if (c.tinted.empty()) {
        EXPECT_TRUE(sameColour(sprite(c.part).tint, partTint));
    } else {
        EXPECT_TRUE(sameColour(sprite(c.tinted).tint, image(kPages + c.option).color));
    }
    EXPECT_TRUE(obj("Canvas/Home").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Decoration, PictureOptionTest,
    ::testing::Values(
        PictureCase{kMaxi, 2, "Page2/Dots", "Dress/Pattern", "deco_maxi_pattern_dots.svg", "Dress/Sash"},
        PictureCase{kSaree, 2, "Page2/Stripes", "Dress/Pattern", "deco_saree_pattern_stripes.svg", "Dress/Belt"},
        PictureCase{kMaxi, 1, "Page1/Tiered", "Dress/Skirt", "deco_maxi_skirt_1.svg", ""},
        PictureCase{kSaree, 1, "Page1/Elbow", "Dress/Blouse", "deco_blouse_2.svg", ""},
        PictureCase{kMaxi, 3, "Page3/Pearls", "Dress/Necklace", "deco_jewel_pearls.svg", ""}));

TEST_F(DecorationTest, ASareeOptionSwapsTheSkirtForThatSareeInWhite) {
    start(kSaree);
    // The tint is spoiled on purpose; otherwise the white expected below could simply be the
    // colour the saree started with.
    sprite("Dress/Saree").tint = kBodyColour;
    press(kPages + "Page0/Teal/Saree");
    // Skirt and saree replace one another, so exactly one of the two is active after the choice.
    EXPECT_FALSE(obj("Dress/Skirt").activeSelf());
    EXPECT_TRUE(obj("Dress/Saree").activeSelf());
    EXPECT_EQ(sprite("Dress/Saree").sprite, "deco_saree_teal_wrap.svg");
    EXPECT_EQ(sprite("Dress/Saree/Pallu").sprite, "deco_saree_teal_pallu.svg");
    EXPECT_EQ(sprite("Dress/Saree/Pleats").sprite, "deco_saree_teal_pleats.svg");
    EXPECT_TRUE(sameColour(sprite("Dress/Saree").tint, kWhite));
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 1);
}

TEST_F(DecorationTest, OtherOptionsOfTheSareeSceneSwapTheirPartsPictureAndTintItWhite) {
    start(kSaree);
    openTab(3);
    // Set off-white first, so that the check below proves the option resets the tint. In the maxi
    // scene the necklace keeps its tint instead, as the Pearls case shows.
    sprite("Dress/Necklace").tint = kBodyColour;
    press(kPages + "Page3/Gold");
    EXPECT_EQ(sprite("Dress/Necklace").sprite, "deco_jewel_gold.svg");
    EXPECT_TRUE(sameColour(sprite("Dress/Necklace").tint, kWhite));
    EXPECT_TRUE(obj("Dress/Skirt").activeSelf());
}

// One way out of a scene: the control pressed, the scene index the loading screen must go on to,
// and whether GameManager::showAds must be set.
struct LeaveCase {
    int scene;
    std::string control;
    int target;
    bool notice;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.scene << " " << c.control; }

class LeaveTest : public DecorationTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingGoesThroughTheLoadingScreenWithTheNoticeOnlyAwayFromTheMenu) {
    const LeaveCase& c = GetParam();
    start(c.scene);
    press(kPages + "Page2/Dots");  // the leave controls come with the first choice
    // Raised by hand so that leaving has something to clear.
    AdsScript::is_Ads = true;
    // Taken after the option press, which has already played this clip, so that the later
    // comparison counts the leave control alone.
    int clicks = t.playedCount("btn_4.ogg");
    press(c.control);
    // The finished dress is celebrated before the game leaves.
    EXPECT_EQ(t.playedCount("other_11.ogg"), 1);
    // The two waits bracket the celebration: 2.4 seconds after the press the scene is still up,
    // and at 2.6 the loading screen, scene 0, has replaced it.
    t.seconds(2.4f);
    EXPECT_EQ(t.engine().activeScene(), c.scene);
    t.seconds(0.2f);
    EXPECT_FALSE(AdsScript::is_Ads);
    EXPECT_EQ(LoadingScene::sceneIndex, c.target);
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_EQ(t.playedCount("btn_4.ogg"), clicks + 1);
    EXPECT_EQ(GameManager::showAds, c.notice);  // the loading screen shows it if an advert follows
    // Long enough for the loading screen to finish and open the target scene by itself.
    t.seconds(3.2f);
    EXPECT_EQ(t.engine().activeScene(), c.target);
}

INSTANTIATE_TEST_SUITE_P(Decoration, LeaveTest,
                         ::testing::Values(LeaveCase{kMaxi, "Canvas/Home", 1, false},
                                           LeaveCase{kMaxi, "Canvas/NewDress", 2, true},
                                           LeaveCase{kSaree, "Canvas/Home", 1, false},
                                           LeaveCase{kSaree, "Canvas/NewDress", 2, true}));

// A finished dress is kept at the tap; its celebration turns the model and rains confetti,
// and a tap anywhere skips it to where the child asked to go.
TEST_F(DecorationTest, AFinishedDressIsKeptCelebratedAndATapSkipsTheCelebration) {
    for (int scene : {kMaxi, kSaree}) {
        // Called by hand to reset the shared state between passes. The engine stays the same, so
        // sound counts and the wardrobe carry over from the maxi pass to the saree pass.
        SetUp();
        start(scene);
        press(kPages + "Page0/" + (scene == kMaxi ? "Body" : "Teal/Saree"));
        const KeptDress made = obj("Dress").get<DressFigure>()->worn();
        // A baseline is needed because the second pass starts with the first pass's applause
        // already counted.
        const int applause = t.playedCount("other_11.ogg");
        press("Canvas/Home");
        // The newest dress is at the front: in the second pass the saree must come before the maxi
        // kept earlier.
        ASSERT_EQ(wardrobeOf(t.engine()).load().front(), made) << "kept before the celebration ends";
        t.seconds(0.8f);
        const float turned = obj("Dress").localRotation().y;
        // The bounds leave out angles near 0 and near 360, either of which would look like a model
        // that has not turned.
        EXPECT_GT(turned, 20.f);
        EXPECT_LT(turned, 340.f);
        EXPECT_TRUE(obj("Celebration").get<ParticleEffect>()->isPlaying());
        EXPECT_EQ(t.engine().activeScene(), scene);
        t.tap({-3, 2});
        EXPECT_EQ(t.engine().activeScene(), 0);
        EXPECT_EQ(LoadingScene::sceneIndex, 1);
        // Skipping cuts the celebration short without playing its applause a second time.
        EXPECT_EQ(t.playedCount("other_11.ogg"), applause + 1);
    }
    // One dress from each pass; the reset in SetUp does not empty the wardrobe.
    EXPECT_EQ(wardrobeOf(t.engine()).load().size(), 2u);
}

// Leaving before anything was chosen keeps nothing and leaves at once.
TEST_F(DecorationTest, AnUnfinishedDressLeavesAtOnceAndIsNotKept) {
    start(kMaxi);
    // Called directly, since the Home control is hidden until something has been chosen. One frame
    // is then enough to leave, against more than two seconds with a celebration.
    obj("Controller").get<Decoration>()->SceneLoad(1);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_TRUE(wardrobeOf(t.engine()).load().empty());
    EXPECT_EQ(t.playedCount("other_11.ogg"), 0);
}

// The glitter shaker: every tap flies it over the dress, shakes it there and brings it home;
// a tap while it is away changes nothing.
TEST_F(DecorationTest, TheGlitterShakerWorksAgainAndAgainAndAlwaysComesHome) {
    for (int scene : {kMaxi, kSaree}) {
        start(scene);
        SceneObject& shaker = obj("Glitter");
        // A copy of the starting place, since the shaker moves during the loop and both taps and
        // the return check need the original point.
        const Vec3 home = shaker.position();
        ParticleEffect& glitter = *shaker.get<ParticleEffect>();
        for (int use = 1; use <= 3; ++use) {
            t.tap(home.xy());
            t.seconds(0.6f);
            EXPECT_GT(distance(shaker.position(), home), 2) << "use " << use << " flies over the dress";
            t.tap(home.xy());  // a second tap while it is away
            t.seconds(3);
            EXPECT_TRUE(nearlyEqual(shaker.position(), home, 1e-3f)) << "use " << use << " of scene " << scene;
            // Equality catches both faults: a tap that did nothing, and a second tap that started
            // another shake. After three uses the count must be 3, not 6.
            EXPECT_EQ(glitter.plays(), use);
            // The shared flag must be down again, or later input would still find the scene busy.
            EXPECT_FALSE(GameController::stop);
        }
    }
}

// Every option passes its praise clip: the praise table has sixteen.
TEST_F(DecorationTest, EveryOptionsPraiseIsInThePraiseTable) {
    for (int scene : {kMaxi, kSaree}) {
        start(scene);
        size_t praise = GameManager::Instance()->good_JobSound.size();
        int options = 0;
        for (UiButton* b : t.engine().findObjectsOfType<UiButton>(true))
            for (const ClickBinding& call : b->onClick) {
                // Keeps the calls that hand an int to the controller. The variant test has to
                // precede std::get<int>, which throws when another type is held.
                if (!call.target || call.target->name() != "Controller" || !std::holds_alternative<int>(call.arg)) continue;
                // The cast turns a negative index into a huge one, so it fails this check as well
                // as an index past the end.
                EXPECT_LT(size_t(std::get<int>(call.arg)), praise) << b->object().path();
                ++options;
            }
        // Guards against an empty pass: if the filter matched nothing, the loop would check
        // nothing and still succeed.
        EXPECT_GT(options, 30) << scene;
    }
}

}  // namespace
}  // namespace thimble::test
