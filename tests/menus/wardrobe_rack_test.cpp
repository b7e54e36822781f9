// The kept dresses on the main menu: the rack carries the newest, the wardrobe page every
// one, and a tap on one puts it on the form; a damaged record costs only itself.
#include "menus/wardrobe_rack.h"

#include "frame/dress_figure.h"
#include "frame/wardrobe.h"
#include "menus/menu_fixture.h"
#include "platform/sprite_view.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

// A dress of either road whose bodice or blouse carries `shade` in its red channel.
KeptDress numbered(int shade) {
    KeptDress dress;
    dress.road = shade % 2;
    const Rgba tint{float(shade) / 255.f, 0.5f, 1, 1};
    if (dress.road == 0) dress.parts["Bodice"] = {"deco_maxi_body.svg", tint, true};
    else dress.parts["Blouse"] = {"deco_blouse_2.svg", tint, true};
    return dress;
}

// The shade a figure's bodice or blouse shows, or -1 when there is no figure there.
int shadeAt(GameRun& run, const std::string& spot) {
    SceneObject* at = run.te.find(spot);
    DressFigure* figure = at ? at->getInChildren<DressFigure>() : nullptr;
    if (!figure) return -1;
    const KeptDress worn = figure->worn();
    const char* part = worn.road == 0 ? "Bodice" : "Blouse";
    return worn.parts.count(part) ? int(std::lround(worn.parts.at(part).tint.r * 255)) : -1;
}

TEST(WardrobeRack, TheRackAndThePageShowTheNewestDressesAndATapPutsOneOnTheForm) {
    freshRun();
    const auto file = freshTempDir() / "settings.txt";
    {
        GameRun earlier(file);
        earlier.te.engine().settings().SetInt("Privacy", 2);
        Wardrobe kept = wardrobeOf(earlier.te.engine());
        for (int shade = 1; shade <= 14; ++shade) kept.add(numbered(shade));
        earlier.te.engine().settings().SetInt("Wardrobe.99.road", 7);  // damaged: set aside, the rest stays
    }
    freshRun();
    GameRun run(file);
    run.startGame();
    int errors = 0;
    for (const LogLine& line : run.te.engine().log().lines())
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.text.find("Wardrobe.99.road"), std::string::npos) << line.text;
        }
    EXPECT_EQ(errors, 1);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shadeAt(run, "Rack/Hanger" + std::to_string(i) + "/Spot"), 14 - i) << "hanger " << i;
    EXPECT_FALSE(run.shown("WardrobeCanvas/Page"));

    ASSERT_TRUE(run.te.click("Canvas/WardrobeDoor"));
    ASSERT_TRUE(run.shown("WardrobeCanvas/Page"));
    for (int i = 0; i < Wardrobe::kKept; ++i)
        EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Slot" + std::to_string(i) + "/Spot"), 14 - i) << "slot " << i;
    EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Model"), 14) << "the newest is on the form first";

    ASSERT_TRUE(run.te.click("WardrobeCanvas/Page/Slot5"));
    run.te.frames(1);
    EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Model"), 9);
    int onForm = 0;
    for (auto& child : run.te.find("WardrobeCanvas/Page/Model")->children()) onForm += !child->destroyed();
    EXPECT_EQ(onForm, 1) << "one dress on the form at a time";

    // The back key closes the page, and only the page.
    run.te.back();
    run.te.frames(1);
    EXPECT_FALSE(run.shown("WardrobeCanvas/Page"));
    EXPECT_FALSE(run.shown(kExit));
    EXPECT_EQ(wardrobeOf(run.te.engine()).load().size(), size_t(Wardrobe::kKept)) << "looking changes nothing kept";

    // Emptied from elsewhere (the grown-up corner), the rack and the page are bare at once.
    wardrobeOf(run.te.engine()).clear();
    present(run.te.find("Wardrobe"), "Wardrobe").get<WardrobeRack>()->refresh();
    run.te.frames(1);
    ASSERT_TRUE(run.te.click("Canvas/WardrobeDoor"));
    EXPECT_EQ(shadeAt(run, "Rack/Hanger0/Spot"), -1);
    EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Slot0/Spot"), -1);
    EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Model"), -1);
}

TEST(WardrobeRack, AnEmptyWardrobeShowsEmptyHangersAndAnEmptyPage) {
    freshRun();
    GameRun run;
    run.te.engine().settings().SetInt("Privacy", 2);
    run.startGame();
    EXPECT_EQ(shadeAt(run, "Rack/Hanger0/Spot"), -1);
    ASSERT_TRUE(run.te.click("Canvas/WardrobeDoor"));
    EXPECT_TRUE(run.shown("WardrobeCanvas/Page"));
    EXPECT_EQ(shadeAt(run, "WardrobeCanvas/Page/Model"), -1);
    ASSERT_TRUE(run.te.click("WardrobeCanvas/Page/Slot0"));
    ASSERT_TRUE(run.te.click("WardrobeCanvas/Page/Close"));
    EXPECT_FALSE(run.shown("WardrobeCanvas/Page"));
}

// Two dresses finished in one sitting are on the rack and the page after a restart.
TEST(WardrobeRack, TwoDressesOfOneSittingAreThereAfterARestart) {
    const auto file = freshTempDir() / "settings.txt";
    ThimbleRun sitting = runThimble({"--headless", "--script", "tests/scripts/dresses_maxi_then_saree.play",
                                     "--settings", file.string()});
    ASSERT_EQ(sitting.status, 0) << sitting.err;
    ThimbleRun later = runThimble({"--headless", "--script", "tests/scripts/dresses/wardrobe_after_restart.play",
                                   "--settings", file.string()});
    EXPECT_EQ(later.status, 0) << later.err;
}

}  // namespace
}  // namespace thimble::test
