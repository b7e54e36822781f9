// Scene files: good ones load whole, any fault names file, object and field and loads nothing.
#include <fstream>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

TEST(SceneLoader, LoadsObjectsComponentsAndSizesFromTheSvg) {
    test::TestEngine t(test::fixtures() / "engine");
    ASSERT_TRUE(t.load(0));
    SceneObject* box = t.find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->localRotation().z, 30, 1e-5);
    EXPECT_EQ(box->localScale(), (Vec3{2, 1, 1}));
    auto* sv = t.find("Parent")->get<SpriteView>();
    EXPECT_EQ(sv->size, (Vec2{1, 1}));  // 100 x 100 px
    EXPECT_EQ(sv->tint, (Rgba{1, float(0x6F) / 255, float(0x61) / 255, 1}));
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());
    EXPECT_EQ(t.find("Canvas/Show")->get<UiButton>()->onClick.size(), 1u);
}

struct BadScene {
    const char* name;
    const char* json;
    const char* expected;  // a piece of the one error line
};

class BrokenScene : public ::testing::TestWithParam<BadScene> {};

TEST_P(BrokenScene, GivesOneErrorNamingFileObjectAndFieldAndStays) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    { std::ofstream(dir / "scenes" / "second.json") << GetParam().json; }
    test::TestEngine t(dir);
    ASSERT_TRUE(t.load(0));
    size_t before = t.engine().log().lines().size();
    t.engine().requestScene(1);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_NE(t.find("Parent"), nullptr);
    ASSERT_EQ(t.engine().log().lines().size(), before + 1);
    const std::string& line = t.engine().log().lines().back().text;
    EXPECT_NE(line.find("second.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenScene,
    ::testing::Values(
        BadScene{"NotJson", "{ objects: ", "not valid JSON"},
        BadScene{"NoObjects", "{}", "field \"objects\""},
        BadScene{"UnknownComponent", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "unknown component \"Nope\""},
        BadScene{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"HitBox","sizes":[1,1]}]}]})",
                 "object \"A\", field \"sizes\": unknown field of HitBox"},
        BadScene{"WrongType", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"SpriteView","drawing":3}]}]}]})",
                 "object \"A/B\", field \"drawing\": expected true or false"},
        BadScene{"MissingSprite", R"({"objects":[{"name":"A","components":[{"type":"SpriteView","sprite":"nope.svg"}]}]})",
                 "field \"sprite\": sprite \"nope.svg\" is missing"},
        BadScene{"MissingReference",
                 R"({"objects":[{"name":"A","components":[{"type":"UiButton","onClick":[{"target":"Ghost","component":"X","method":"Y"}]}]}]})",
                 "field \"onClick\": no object at \"Ghost\""},
        BadScene{"BadColour", R"({"objects":[{"name":"A","components":[{"type":"SpriteView","tint":"red"}]}]})",
                 "field \"tint\": expected a colour"},
        BadScene{"NamelessObject", R"({"objects":[{"components":[]}]})", "every object needs a \"name\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoader, SceneWithoutFileLogsOneErrorAndStays) {
    test::TestEngine t(test::fixtures() / "engine");
    ASSERT_TRUE(t.load(0));
    t.engine().requestScene(2);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_EQ(t.engine().log().lines().back().text, "scene 2 has no scene file; staying in scene 0");
    t.engine().requestScene(3);  // the broken fixture
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_NE(t.engine().log().lines().back().text.find("object \"Root/Leaf\", field \"size\""), std::string::npos);
}

// Records nest inside a component; their references resolve like the component's own.
struct Stop {
    ObjRef at;
    std::vector<Vec3> turns;
    void fields(Fields& f) { f("at", at); f("turns", turns); }
};
struct Route {
    std::vector<Stop> stops;
    void fields(Fields& f) { f("stops", stops); }
};
class RouteHolder : public Component {
public:
    THIMBLE_TYPE(RouteHolder)
    void fields(Fields& f) override { f("route", route); }
    Route route;
};
THIMBLE_COMPONENT(RouteHolder);

struct RecordScene {
    const char* route;
    const char* expected;  // a piece of the error line; empty when the scene loads
};

class RecordFields : public ::testing::TestWithParam<RecordScene> {};

TEST_P(RecordFields, LoadRecordsWithReferencesOrNameTheFaultyField) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    {
        std::ofstream(dir / "scenes" / "second.json")
            << R"({"objects":[{"name":"A","children":[{"name":"B"}]},)"
            << R"({"name":"H","components":[{"type":"RouteHolder","route":)" << GetParam().route << "}]}]}";
    }
    test::TestEngine t(dir);
    bool loaded = t.load(1);
    if (*GetParam().expected) {
        ASSERT_FALSE(loaded);
        const std::string& line = t.engine().log().lines().back().text;
        EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
        return;
    }
    ASSERT_TRUE(loaded);
    const Route& r = t.find("H")->get<RouteHolder>()->route;
    ASSERT_EQ(r.stops.size(), 2u);
    EXPECT_EQ(r.stops[0].at.get(), t.find("A/B"));
    EXPECT_EQ(r.stops[0].turns, (std::vector<Vec3>{{0, 0, -40}, {0, 0, 15}}));
    EXPECT_EQ(r.stops[1].at.get(), t.find("A"));
    EXPECT_TRUE(r.stops[1].turns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFields,
    ::testing::Values(
        RecordScene{R"({"stops":[{"at":"A/B","turns":[[0,0,-40],[0,0,15]]},{"at":"A"}]})", ""},
        RecordScene{R"({"stops":[{"at":"Ghost"}]})", "field \"at\": no object at \"Ghost\""},
        RecordScene{R"({"stops":[{"at":"A","turn":[]}]})", "field \"stops.turn\": unknown field of the record"},
        RecordScene{R"({"stops":{"at":"A"}})", "field \"stops\": expected a list"},
        RecordScene{R"({"stops":[3]})", "field \"stops\": expected a record"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace thimble
