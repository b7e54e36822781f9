// Every keyed text, in every language, measured with the game's own fonts at the size the
// scene draws it on a 1200 x 800 screen: it keeps inside its panel, clear of the panel's
// other words and controls, and every letter is in the face that draws it (no boxes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl_common/text_textures.h"
#include "platform/texts.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Pixels per world unit, the same on both axes: 800 / 7.5 and 1200 / 11.25 both give about 106.67.
constexpr float kPixelsPerUnit = 800.0f / 7.5f;
constexpr float kMargin = 0.08f;  // the panel's outline and rounded corners

// The object pointer is borrowed from the engine and compared by address, so a list of these is
// built and used within one call, while its scene is loaded.
struct Placed {
    const SceneObject* object;
    Box box;
};

// Boxes that only touch do not overlap: 0 to 1 beside 1 to 2 fails the strict 1 < 1.
bool overlaps(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const Box& inner, const Box& outer) {
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y;
}

// The walk starts at the parent, so an object is not below itself.
bool below(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

std::string pathOf(const SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

std::string describe(const Box& b) {
    std::ostringstream s;
    s.precision(3);
    s << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
    return s.str();
}

// Each code gets a leading space and no zero padding, so "A" gives " U+41". The cast makes the
// stream print a number.
std::string hex(const std::u32string& letters) {
    std::ostringstream s;
    for (char32_t c : letters) s << " U+" << std::hex << std::uppercase << unsigned(c);
    return s.str();
}

// The faults of the keyed texts now in play, one line each. A text's neighbours are what
// shares its parent; a parent's other children may be other messages shown in its place.
std::vector<std::string> faultsInPlay(Engine& engine, TextTextures& fonts, const std::string& where) {
    std::vector<std::string> faults;
    std::vector<Placed> words, controls;
    std::vector<std::pair<UiText*, Box>> keyed;
    for (UiText* t : engine.findObjectsOfType<UiText>(true)) {
        if (t->text.empty()) continue;
        const SceneObject& o = t->object();
        // A mirrored object has a negative scale, which must not turn into a negative font size.
        float s = std::fabs(o.worldScale().y);
        // Measured in whole pixels: a font size of 0.5 at scale 1 is 53.33, rounded to 53.
        auto [w, h] = fonts.size(t->text, t->bold, int(std::lround(t->fontSize * s * kPixelsPerUnit)),
                                 int(std::lround(t->width * s * kPixelsPerUnit)));
        // Back to units, around the object's position: a text 320 pixels wide is 3 units, so it
        // reaches 1.5 to each side.
        Vec2 c = o.position().xy(), half{w / kPixelsPerUnit / 2, h / kPixelsPerUnit / 2};
        Box box{{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
        // A text without a key is not judged itself, but a keyed one may still run into it. Both
        // lists must be complete before the checks below start.
        words.push_back({&o, box});
        if (!t->key.empty()) keyed.push_back({t, box});
    }
    for (UiButton* b : engine.findObjectsOfType<UiButton>(true)) controls.push_back({&b->object(), b->rect()});
    for (auto& [t, box] : keyed) {
        const SceneObject& o = t->object();
        std::string name = where + " " + pathOf(o) + " (" + t->key + ")";
        if (std::u32string missing = fonts.missingLetters(t->text, t->bold); !missing.empty())
            faults.push_back(name + ": no letter in its face for" + hex(missing));
        const SceneObject* panel = nullptr;
        // The nearest ancestor with an image is the panel; an image on the text's own object does
        // not count.
        for (const SceneObject* p = o.parent(); p && !panel; p = p->parent())
            if (p->get<UiImage>()) panel = p;
        // Without a panel, the room is the whole view, centred on the origin.
        Box room = panel ? panel->get<UiImage>()->rect() : Box{{-11.25f / 2, -7.5f / 2}, {11.25f / 2, 7.5f / 2}};
        Box inset{{room.min.x + kMargin, room.min.y + kMargin}, {room.max.x - kMargin, room.max.y - kMargin}};
        if (!inside(box, inset))
            faults.push_back(name + ": " + describe(box) + " leaves " + (panel ? pathOf(*panel) : "the view") + " " +
                             describe(inset));
        if (!panel) continue;
        // Only what lies below the text's own parent is compared, so a label directly under its
        // button does not clash with that button. Two overlapping siblings with keys are reported
        // twice, once from each side.
        auto clash = [&](const std::vector<Placed>& others) {
            for (const Placed& other : others)
                if (other.object != &o && o.parent() && below(*other.object, *o.parent()) && !below(o, *other.object) &&
                    overlaps(box, other.box))
                    faults.push_back(name + ": " + describe(box) + " runs into " + pathOf(*other.object) + " " +
                                     describe(other.box));
        };
        clash(words);
        clash(controls);
    }
    return faults;
}

class TextFit : public ::testing::TestWithParam<std::string> {};

TEST_P(TextFit, EveryKeyedTextFitsItsPanelWithNoMissingLetter) {
    const std::string& language = GetParam();
    test::TestEngine t(test::gameAssets(), {}, 1, language);
    // Stops here if another language was loaded, as the measurements would then be of the wrong
    // texts.
    ASSERT_EQ(t.engine().texts().language(), language);
    TextTextures fonts(test::gameAssets() / "fonts");
    std::vector<std::string> faults;
    size_t measured = 0;
    // Scenes are numbered from 0, and the first number without a file ends the loop.
    for (int scene = 0; !t.engine().sceneFile(scene).empty(); ++scene) {
        ASSERT_TRUE(t.load(scene)) << scene;
        auto found = faultsInPlay(t.engine(), fonts, t.engine().sceneFile(scene).filename().string());
        faults.insert(faults.end(), found.begin(), found.end());
        for (UiText* u : t.engine().findObjectsOfType<UiText>(true)) measured += !u->key.empty();
    }
    // With no keyed text found, the fault list would be empty and the test would pass without
    // checking anything.
    EXPECT_GT(measured, 0u);
    for (auto& l : t.engine().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    std::string all;
    for (auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(textLanguages(test::gameAssets() / "texts")),
                         [](const auto& info) {
                             // GoogleTest allows no hyphen in a test name, so a code such as
                             // "pt-BR" becomes "pt_BR".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace thimble
