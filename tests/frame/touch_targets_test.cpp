// Every control and option a child touches, and every object a scene's idle hint names as
// the thing to touch or the tool to take, is at least 1.3 x 1.3 world units (11 mm on a 6.1-inch
// phone) and at least 0.15 units from its neighbours, in every scene and on every page and panel as
// the child sees it, on a 3:2, a 4:3 and a 19.5:9 screen (corner controls move with the corners).
// What a modal panel's shade covers cannot be touched while the panel is up, so it is no one's
// neighbour then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "frame/idle_hint.h"
#include "ads/ads_script.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"
#include "menus/menu_fixture.h"
#include "platform/ui.h"
#include "platform/ui_hit_test.h"

namespace thimble::test {
namespace {

constexpr float kMinSide = 1.3f, kMinGap = 0.15f, kSlack = 1e-3f;
const Vec2 kScreens[] = {{1200, 800}, {1200, 900}, {1950, 900}};

bool onScreen(Engine& engine, const Box& b) {
    Box view = engine.camera().view();
    return b.min.x >= view.min.x - kSlack && b.min.y >= view.min.y - kSlack && b.max.x <= view.max.x + kSlack &&
           b.max.y <= view.max.y + kSlack;
}

const std::string kBackKey = "back key";

struct Screen {
    const char* name;
    int scene;
    int road;                           // 0 maxi, 1 saree
    std::vector<std::string> clicks;    // what the child presses first: controls, or kBackKey
    void (*before)(Engine&) = nullptr;  // what earlier runs left behind
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

struct Target {
    const SceneObject* object;
    Box box;
};

bool related(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* o = a; o; o = o->parent())
        if (o == b) return true;
    for (const SceneObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

// A press at the middle of a target reaches it, or a picture or badge on it; a press on an object of the
// world is not caught by the UI first.
bool reachable(const Engine& engine, const Target& t) {
    const SceneObject* top = uiTopAt(engine.roots(), t.box.center());
    return !top || related(top, t.object);
}

std::vector<Target> touchables(Engine& engine) {
    std::vector<Target> out;
    for (UiButton* b : engine.findObjectsOfType<UiButton>())
        if (b->enabled && b->interactable && !b->onClick.empty()) out.push_back({&b->object(), b->rect()});
    for (IdleHint* hint : engine.findObjectsOfType<IdleHint>())
        for (const HintStep& step : hint->steps) {
            std::vector<ObjRef> named = step.when;
            named.push_back(step.from);
            for (const ObjRef& o : named) {
                const HitBox* box = o ? o->get<HitBox>() : nullptr;
                bool listed = std::any_of(out.begin(), out.end(), [&](const Target& t) { return t.object == o.get(); });
                if (box && box->live() && !listed) out.push_back({o.get(), box->bounds()});
            }
        }
    out.erase(std::remove_if(out.begin(), out.end(), [&](const Target& t) { return !reachable(engine, t); }), out.end());
    return out;
}

// How far apart two boxes are along the axis that separates them; negative when they overlap.
float gapBetween(const Box& a, const Box& b) {
    return std::max({a.min.x - b.max.x, b.min.x - a.max.x, a.min.y - b.max.y, b.min.y - a.max.y});
}

class TouchTargets : public ::testing::TestWithParam<Screen> {};

TEST_P(TouchTargets, AreLargeEnoughAndApart) {
    const Screen& screen = GetParam();
    freshRun();
    GameController::mapScene_Id = screen.road;
    TestEngine game;
    if (screen.before) screen.before(game.engine());
    prepareDirectStart(game.engine(), screen.scene);
    ASSERT_TRUE(game.load(screen.scene));
    game.seconds(1.5f);  // tools that fly in at the start are in place
    for (const std::string& control : screen.clicks) {
        if (control == kBackKey) game.back();
        else ASSERT_TRUE(game.click(control)) << control;
        game.seconds(0.5f);
    }
    for (Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
        game.renderer().resize(screen);
        game.frames(1);
        std::vector<Target> targets = touchables(game.engine());
        ASSERT_FALSE(targets.empty());
        for (const Target& t : targets) {
            Vec2 size = t.box.max - t.box.min;
            EXPECT_GE(size.x + kSlack, kMinSide) << t.object->path() << " is " << size.x << " wide";
            EXPECT_GE(size.y + kSlack, kMinSide) << t.object->path() << " is " << size.y << " high";
            EXPECT_TRUE(onScreen(game.engine(), t.box)) << t.object->path() << " is not whole on the screen";
        }
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j) {
                if (related(targets[i].object, targets[j].object)) continue;  // a badge or lock on its option
                EXPECT_GE(gapBetween(targets[i].box, targets[j].box) + kSlack, kMinGap)
                    << targets[i].object->path() << " and " << targets[j].object->path();
            }
    }
}

std::vector<std::string> tab(int k) { return {"Canvas/Tabs/Tab" + std::to_string(k)}; }

const std::string kNoticePanel = std::string(kNotice) + "/Panel/";

// A player back for the fifth time: the notice was accepted long ago and the rate-us popup is due.
void rateUsDue(Engine& engine) {
    engine.settings().SetInt("Privacy", 2);
    RateUsScript::iterationCounter = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TouchTargets,
    ::testing::Values(Screen{"MainMenuNotice", 1, 0, {}}, Screen{"MainMenuNoticePolicy", 1, 0, {kNoticePanel + "Read"}},
                      Screen{"MainMenu", 1, 0, {kNoticePanel + "OK"}}, Screen{"MainMenuPolicy", 1, 0, {kNoticePanel + "OK", "Canvas/Policy"}},
                      Screen{"MainMenuQuit", 1, 0, {kNoticePanel + "OK", kBackKey}},
                      Screen{"MainMenuGate", 1, 0, {kNoticePanel + "OK", "Canvas/Rate"}},
                      Screen{"MainMenuSettings", 1, 0, {kNoticePanel + "OK", kGear}},
                      Screen{"MainMenuWardrobe", 1, 0, {kNoticePanel + "OK", "Canvas/WardrobeDoor"}},
                      Screen{"MainMenuRateUs", 1, 0, {}, rateUsDue},
                      Screen{"MainMenuRateUsGate", 1, 0, {"RateUsCanvas/PopUp/Panel/Rate"}, rateUsDue},
                      Screen{"CatalogueClosed", 2, 0, {}},
                      Screen{"CatalogueOpen", 2, 0, {"Canvas/Catalogue/Open"}},
                      Screen{"CatalogueChosen", 2, 0, {"Canvas/Catalogue/Open", "Canvas/Catalogue/MaxiPage/Maxis/Maxi6"}}, Screen{"ChoosingMaterial", 3, 0, {}},
                      Screen{"Ironing", 4, 0, {}}, Screen{"MeasuringMaxi", 5, 0, {}}, Screen{"MeasuringSaree", 5, 1, {}},
                      Screen{"MaxiCutting", 6, 0, {}}, Screen{"MaxiStitching", 7, 0, {}},
                      Screen{"MaxiDecorationColours", 8, 0, tab(0)}, Screen{"MaxiDecorationSkirts", 8, 0, tab(1)},
                      Screen{"MaxiDecorationPatterns", 8, 0, tab(2)}, Screen{"MaxiDecorationJewels", 8, 0, tab(3)},
                      Screen{"MaxiDecorationChosen", 8, 0, {"Canvas/Tabs/Tab1", "Canvas/Panel/Pages/Page1/Buttoned"}},
                      Screen{"SareeCutting", 9, 1, {}}, Screen{"SareeStitching", 10, 1, {}},
                      Screen{"SareeDecorationSarees", 11, 1, tab(0)}, Screen{"SareeDecorationBlouses", 11, 1, tab(1)},
                      Screen{"SareeDecorationPatterns", 11, 1, tab(2)}, Screen{"SareeDecorationJewels", 11, 1, tab(3)}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble::test

namespace thimble::test {
namespace {

// Where a control or a picture lies: a control's touch area, an image's rectangle, a sprite's drawn box.
std::optional<Box> areaOf(const SceneObject* o) {
    if (!o) return std::nullopt;
    if (auto* b = o->get<UiButton>()) return b->rect();
    if (auto* img = o->get<UiImage>()) return img->rect();
    if (auto* sv = o->get<SpriteView>()) {
        Vec2 c = o->position().xy(), s = o->worldScale();
        Vec2 half{std::fabs(sv->size().x * s.x) / 2, std::fabs(sv->size().y * s.y) / 2};
        return Box{c - half, c + half};
    }
    return std::nullopt;
}

struct Clearance {
    const char* name;
    int scene, road;
    std::vector<std::string> clicks;
    std::string control, clearOf;  // clearOf empty: the control is whole on the screen
};

void PrintTo(const Clearance& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<Clearance> {};

// The gear and Next keep clear of the catalogue's book and the decoration palette, and the tape's
// pocket hangs whole on the screen, at every screen shape.
TEST_P(Placement, KeepsClearOfWhatItWouldCover) {
    const Clearance& c = GetParam();
    freshRun();
    GameController::mapScene_Id = c.road;
    TestEngine game;
    GameController::Counter = 0;
    prepareDirectStart(game.engine(), c.scene);
    ASSERT_TRUE(game.load(c.scene));
    AdsScript::is_Active = true;  // as after the main menu: the scene shows its gear
    game.seconds(1.5f);
    for (const std::string& control : c.clicks) {
        ASSERT_TRUE(game.click(control)) << control;
        game.seconds(0.5f);
    }
    if (c.control == "Canvas/Next") present(game.find(c.control), c.control).SetActive(true);
    for (Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
        game.renderer().resize(screen);
        game.frames(1);
        std::optional<Box> a = areaOf(game.find(c.control));
        ASSERT_TRUE(a) << c.control;
        ASSERT_TRUE(game.find(c.control)->activeInHierarchy()) << c.control << " is not shown";
        if (c.clearOf.empty()) {
            EXPECT_TRUE(onScreen(game.engine(), *a)) << c.control << " is cut by the screen's edge";
            continue;
        }
        std::optional<Box> b = areaOf(game.find(c.clearOf));
        ASSERT_TRUE(b) << c.clearOf;
        EXPECT_GE(gapBetween(*a, *b) + kSlack, kMinGap) << c.control << " overlaps " << c.clearOf;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Placement,
    ::testing::Values(Clearance{"GearAndTheOpenBook", 2, 0, {"Canvas/Catalogue/Open"}, kGear, "Canvas/Catalogue"},
                      Clearance{"NextAndTheOpenBook", 2, 0, {"Canvas/Catalogue/Open"}, "Canvas/Next", "Canvas/Catalogue"},
                      Clearance{"GearAndTheMaxiPalette", 8, 0, {}, kGear, "Canvas/Panel"},
                      Clearance{"GearAndTheSareePalette", 11, 1, {}, kGear, "Canvas/Panel"},
                      Clearance{"TapePocketMaxi", 5, 0, {}, "TapePocket", ""},
                      Clearance{"TapePocketSaree", 5, 1, {}, "TapePocket", ""}),
    [](const ::testing::TestParamInfo<Clearance>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble::test
