// The dress drawing shared by decoration, the rack and the wardrobe page: what decoration
// changed comes back the same on a fresh figure.
#include "frame/dress_figure.h"

#include "activities/activity_fixture.h"
#include "platform/ui.h"

namespace thimble::test {
namespace {

// One decoration run: the scene to start, the road it is started on, and the controls to click in
// order.
struct Restyle {
    int scene, road;
    std::vector<std::string> clicks;
};

// The order matters: each tab is clicked before the option on its page. Each list picks one option
// from each of the four pages.
const Restyle kRestyles[] = {
    {8, 0, {"Canvas/Panel/Pages/Page0/Body", "Canvas/Tabs/Tab1", "Canvas/Panel/Pages/Page1/Ruffled",
            "Canvas/Tabs/Tab2", "Canvas/Panel/Pages/Page2/Flowers", "Canvas/Tabs/Tab3",
            "Canvas/Panel/Pages/Page3/Pearls"}},
    {11, 1, {"Canvas/Panel/Pages/Page0/Royal/Saree", "Canvas/Tabs/Tab1", "Canvas/Panel/Pages/Page1/Elbow",
             "Canvas/Tabs/Tab2", "Canvas/Panel/Pages/Page2/Dots", "Canvas/Tabs/Tab3",
             "Canvas/Panel/Pages/Page3/Gold"}},
};

class DressFigureTest : public ActivityTest, public ::testing::WithParamInterface<Restyle> {
protected:
    // Every part's picture, tint and flag, as drawn.
    std::map<std::string, PartLook> looks() {
        // Keyed by object path, so that looks taken from two separate starts of the scene can be
        // compared.
        std::map<std::string, PartLook> all;
        SceneObject& dress = object("Dress");
        for (SpriteView* s : dress.spritesInChildren())
            all[s->object().path()] = {s->sprite, keptTint(s->tint), s->object().activeSelf()};
        return all;
    }
};

TEST_P(DressFigureTest, ADressWornOnAFreshFigureLooksAsDecorationLeftIt) {
    startIn(GetParam().scene, GetParam().road);
    DressFigure& figure = present(object("Dress").get<DressFigure>(), "DressFigure");
    EXPECT_EQ(figure.road, GetParam().road);
    const KeptDress plain = figure.worn();
    for (const std::string& control : GetParam().clicks) ASSERT_TRUE(game.click(control)) << control;
    const KeptDress dress = figure.worn();
    // At least three more parts than the untouched dress: if that keeps 4, this one must keep 7 or
    // more.
    EXPECT_GT(dress.parts.size(), plain.parts.size() + 2) << "the options changed several parts";
    const auto decorated = looks();

    // From here only the values `dress` and `decorated` are carried over; `figure` belongs to the
    // first start.
    startIn(GetParam().scene, GetParam().road);
    DressFigure& fresh = present(object("Dress").get<DressFigure>(), "DressFigure");
    // If the new start already looked decorated, the comparison after wear() would prove nothing.
    ASSERT_NE(looks(), decorated);
    fresh.wear(dress);
    EXPECT_EQ(looks(), decorated);
    EXPECT_EQ(fresh.worn(), dress);
}

// The road alone names a case, and GoogleTest needs unique names, so a second entry for the same
// road needs another naming.
INSTANTIATE_TEST_SUITE_P(Roads, DressFigureTest, ::testing::ValuesIn(kRestyles),
                         [](const auto& info) { return info.param.road == 0 ? "maxi" : "saree"; });

}  // namespace
}  // namespace thimble::test
