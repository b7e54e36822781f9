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

// Loads scene 0 from the shared fixture folder where it stands, with no temporary copy, because
// nothing here writes a file. The values checked below are therefore tied to that fixture scene,
// and changing it means changing them too.
TEST(SceneLoader, LoadsObjectsComponentsAndSizesFromTheSvg) {
    test::TestEngine t(test::fixtures() / "engine");
    // An ASSERT, not an EXPECT: the lines below follow pointers into the scene, so the test has to
    // stop here when the scene did not load.
    ASSERT_TRUE(t.load(0));
    SceneObject* box = t.find("Box");
    ASSERT_NE(box, nullptr);
    // The angle is compared with a small tolerance while the scale must match exactly. The scale
    // is given in whole numbers, which a float holds without rounding.
    EXPECT_NEAR(box->localRotation().z, 30, 1e-5);
    EXPECT_EQ(box->localScale(), (Vec3{2, 1, 1}));
    auto* sv = t.find("Parent")->get<SpriteView>();
    // 100 px give a size of 1, so one world unit is 100 px of the drawing.
    EXPECT_EQ(sv->size(), (Vec2{1, 1}));  // 100 x 100 px
    // The parts are written as divisions by 255 and not as rounded decimals, because the
    // comparison is of floats: 0x6F is 111, and 111 / 255 is 0.43529..., which a literal such as
    // 0.435 would miss.
    EXPECT_EQ(sv->tint, (Rgba{1, float(0x6F) / 255, float(0x61) / 255, 1}));
    // The lookup has to reach an object that is switched off, or this line would follow a null
    // pointer. BrokenScene relies on the same starting state: its click is proved by this child
    // turning active.
    EXPECT_FALSE(t.find("Parent/Child")->activeSelf());
    // One call is bound to the button. BrokenScene presses this same button after a failed load.
    EXPECT_EQ(t.find("Canvas/Show")->get<UiButton>()->onClick.size(), 1u);
}

// An object made of a prefab takes its name, place and own additions over the prefab's.
TEST(SceneLoader, AnObjectNamingAPrefabIsThatPrefabWithItsOwnFieldsOver) {
    // A private copy of the whole fixture folder, so that second.json can be replaced without
    // changing what other tests read, while sprites, prefabs and texts are still found beside it.
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    {
        // Replaces the file behind scene number 1. The stream is a temporary that closes at the
        // end of this statement, so the full text is on disk before the engine starts below.
        std::ofstream(dir / "scenes" / "second.json") << R"({"objects":[
            {"name":"Spool","prefab":"Spool","position":[1,2],"active":false,"components":[{"type":"HitBox"}],
             "children":[{"name":"Label"}]},
            {"name":"Other","prefab":"Spool"}]})";
    }
    test::TestEngine t(dir);
    // The streamed message is evaluated just when the assertion fails, so the last log line is not
    // asked for after a good load.
    ASSERT_TRUE(t.load(1)) << t.engine().log().lines().back().text;
    SceneObject* spool = t.find("Spool");
    ASSERT_NE(spool, nullptr);
    // The scene gives two numbers, [1,2], and the third comes out as 0.
    EXPECT_EQ(spool->localPosition(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(spool->activeSelf());
    // The scene lists a HitBox alone, so the second component is the prefab's SpriteView: an
    // object's own components are added to the prefab's and do not replace them. The next line
    // confirms that the prefab's sprite came along.
    ASSERT_EQ(spool->components().size(), 2u);
    EXPECT_EQ(spool->get<SpriteView>()->sprite, "square.svg");
    // Children add up in the same way, the prefab's Thread first and the scene's Label after it.
    // The count is asserted because child(0) and child(1) are read next.
    ASSERT_EQ(spool->childCount(), 2);
    EXPECT_EQ(spool->child(0)->name(), "Thread");
    EXPECT_EQ(spool->child(1)->name(), "Label");
    // A second object made from the same prefab has its own Thread under its own path, so building
    // the first one did not use up or move the prefab's content.
    ASSERT_NE(t.find("Other/Thread"), nullptr);
}

// A scene of one object "A" with these components, and its children.
std::string oneObject(const std::string& components, const std::string& more = "") {
    // The components text is pasted in as it is, so it may hold several components with commas
    // between them, as the cases that pair an Iron with a UiButton do. The object is named "A" so
    // that a call or reference in it can point back at its own object.
    return R"({"objects":[{"name":"A")" + more + R"(,"components":[)" + components + "]}]}";
}

// Objects nested `levels` deep, each the only child of the one before.
std::string chain(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        // Each level opens an object and a list, which is two levels of JSON, and the scene's own
        // object and list add two more. chain(65) is thus 2 + 130 = 132 deep, under the JSON limit
        // of 256, and meets the object limit of 64. chain(20000) is 40002 deep and meets the JSON
        // limit first.
        open += R"({"name":"N","children":[)";
        close += "]}";
    }
    // The innermost "children" list stays empty. chain(2) gives
    // {"objects":[{"name":"N","children":[{"name":"N","children":[]}]}]}.
    return R"({"objects":[)" + open + close + "]}";
}

// Makes an AnimationPlayer with one clip, "hint", and pastes the given fields after the clip's
// name, so they must begin with a comma. The player's own "clip" names "hint" as well, which keeps
// that reference good and leaves the fault in the pasted fields.
std::string clip(const std::string& fields) {
    return oneObject(R"({"type":"AnimationPlayer","clip":"hint","clips":[{"name":"hint")" + fields + "}]}");
}

// One faulty scene. The name becomes part of the test's name, so it has to be unique in the list
// and made of letters and digits.
struct BadScene {
    const char* name;
    // Owned text, not a pointer like its neighbours, because many cases build it with oneObject,
    // clip or chain, whose results are temporaries.
    std::string json;
    const char* expected;  // a piece of the one error line
};

// Empty, as all the set-up is in the test body; it exists to tie the parameter type to the suite
// name.
class BrokenScene : public ::testing::TestWithParam<BadScene> {};

// Starts in the good scene 0, asks for the broken scene 1 and checks three things: the engine is
// still in scene 0, exactly one line was logged, and the old scene still answers a click. A new
// fault needs just a new entry in the list below, not a new test.
TEST_P(BrokenScene, GivesOneErrorNamingFileObjectAndFieldAndStays) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    { std::ofstream(dir / "scenes" / "second.json") << GetParam().json; }
    // Built after the broken file is written. The engine checks at its start that the files of the
    // build table exist, so the folder must be complete by now.
    test::TestEngine t(dir);
    ASSERT_TRUE(t.load(0));
    // Counted after the good scene is in, so that anything logged by the start or by that load is
    // not taken for an error of the broken one.
    size_t before = t.engine().log().lines().size();
    // The request by itself gives no result to check. It is carried out by the frame that follows,
    // so the checks must come after frames(1).
    t.engine().requestScene(1);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    // Exactly one more line: a fault must not pull further errors after it. It is an ASSERT
    // because the text of the last line is examined next and would otherwise belong to something
    // else.
    ASSERT_EQ(t.engine().log().lines().size(), before + 1);
    const std::string& line = t.engine().log().lines().back().text;
    EXPECT_NE(line.find("second.json"), std::string::npos) << line;
    // The expected text is searched for as a piece, so a case may leave out the start of the
    // message or a long tail such as the rest of a list of allowed names.
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
    // The game plays on in the scene it was in: the next frames run and a control still works.
    ASSERT_TRUE(t.click("Canvas/Show"));
    // The child is off when scene 0 loads, so finding it on shows that the click reached its
    // handler and that the failed load did not take the old scene apart.
    EXPECT_TRUE(t.find("Parent/Child")->activeSelf());
    // Counted again after the click, which catches an error that shows up later than the failed
    // load itself.
    EXPECT_EQ(t.engine().log().lines().size(), before + 1);
}

// Some limits are worth working out. 1e999 is too large for a double and fails in the parser,
// while 1e39 fits a double but not a float (about 3.4e38) and fails at its field. 4294967297 is
// 2^32 + 1, which would turn into 1 if cut to 32 bits. Call ranges end at the count less one: one
// rewarded entry gives "0 to 0", none gives "0 to -1", so even 0 is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenScene,
    ::testing::Values(
        // The text itself: no object is known yet, so the position is named.
        BadScene{"NotJson", "{ objects: ", "line 1, column 3: not valid JSON"},
        BadScene{"NumberTooLargeForTheParser", "{\"objects\":[{\"name\":\"A\",\n \"position\": [1e999, 0]}]}",
                 "line 2, column 15: the number 1e999 is too large"},
        BadScene{"JsonTooDeep", std::string(300, '[') + std::string(300, ']'), "nested deeper than 256 levels"},
        BadScene{"ChildrenTooDeep", chain(65), "field \"children\": objects nest deeper than 64 levels"},
        BadScene{"ChildrenFarTooDeep", chain(20000), "nested deeper than 256 levels"},
        // The file's and objects' own keys.
        BadScene{"NoObjects", "{}", "field \"objects\""},
        BadScene{"ObjectsNotAList", R"({"objects":{}})", "field \"objects\": expected a list of objects, found object"},
        BadScene{"UnknownSceneKey", R"({"objects":[],"object":[]})", "field \"object\": unknown field of a scene file"},
        BadScene{"CommentNotAString", R"({"objects":[],"comment":3})", "field \"comment\": expected a string, found number"},
        BadScene{"TemplatesNotAnObject", R"({"objects":[],"templates":[]})", "field \"templates\": expected an object of named templates"},
        BadScene{"TemplateNotAnObject", R"({"objects":[],"templates":{"Bun":3}})", "field \"templates.Bun\": a template must be one object"},
        BadScene{"UnknownObjectKey", R"({"objects":[{"name":"A","postion":[0,0]}]})", "object \"A\", field \"postion\": unknown field of an object"},
        BadScene{"PrefabNotAName", R"({"objects":[{"name":"A","prefab":3}]})", "object \"A\", field \"prefab\": expected a prefab's name"},
        BadScene{"PrefabMissing", R"({"objects":[{"name":"A","prefab":"Bobbin"}]})", "object \"A\", field \"prefab\": no template \"Bobbin\""},
        BadScene{"PrefabOutsideItsFolder", R"({"objects":[{"name":"A","prefab":"../scenes/second"}]})", "field \"prefab\": no template"},
        BadScene{"PrefabNamingAPrefab", R"({"objects":[{"name":"A","children":[{"name":"B","prefab":"Knot"}]}]})",
                 "object \"A/B\", field \"prefab\": prefab \"Knot\" itself names a prefab"},
        BadScene{"FaultInsideAPrefab", R"({"objects":[{"name":"A","prefab":"Spool","children":[{"name":"C","active":2}]}]})",
                 "object \"A/C\", field \"active\""},
        BadScene{"NamelessObject", R"({"objects":[{"components":[]}]})", "every object needs a \"name\""},
        BadScene{"NameWithSlash", R"({"objects":[{"name":"A/B"}]})", "field \"name\": an object's name cannot be empty or hold \"/\""},
        BadScene{"EmptyName", R"({"objects":[{"name":"A","children":[{"name":""}]}]})", "object \"A\", field \"name\": an object's name cannot be empty"},
        BadScene{"ComponentsNotAList", R"({"objects":[{"name":"A","components":{}}]})", "object \"A\", field \"components\": expected a list, found object"},
        BadScene{"ComponentWithoutType", oneObject(R"({"sprite":"square.svg"})"), "object \"A\", field \"components\": each component needs a \"type\""},
        BadScene{"ChildrenNotAList", R"({"objects":[{"name":"A","children":{}}]})", "object \"A\", field \"children\": expected a list, found object"},
        BadScene{"ChildNotAnObject", R"({"objects":[{"name":"A","children":[3]}]})", "object \"A\", field \"children\": expected an object"},
        BadScene{"ActiveNotABool", R"({"objects":[{"name":"A","active":1}]})", "object \"A\", field \"active\": expected true or false, found number"},
        // Numbers: finite, within the type and the field's range.
        BadScene{"FloatOverflow", R"({"objects":[{"name":"A","position":[1e39,0]}]})", "object \"A\", field \"position\": 1e+39 is too large for a number"},
        BadScene{"ScaleOverflow", R"({"objects":[{"name":"A","scale":-1e300}]})", "field \"scale\": -1e+300 is too large"},
        BadScene{"RotationNotANumber", R"({"objects":[{"name":"A","rotation":"left"}]})", "field \"rotation\": expected [x, y] or [x, y, z], found \"left\""},
        BadScene{"VectorOfFour", R"({"objects":[{"name":"A","position":[1,2,3,4]}]})", "field \"position\": expected [x, y] or [x, y, z]"},
        BadScene{"PairOfThree", oneObject(R"({"type":"HitBox","offset":[1,2,3]})"), "field \"offset\": expected [x, y], found [1,2,3]"},
        BadScene{"IntWraps", oneObject(R"({"type":"SpriteView","order":4294967297})"), "field \"order\": 4294967297 is too large for a whole number"},
        BadScene{"IntNotWhole", oneObject(R"({"type":"SpriteView","order":1.5})"), "field \"order\": expected a whole number, found 1.5"},
        BadScene{"UnknownTextKey", oneObject(R"({"type":"UiText","key":"menu.nothing"})"), "object \"A\", field \"key\": no text \"menu.nothing\" in texts/en.json"},
        BadScene{"VolumeOutOfRange", oneObject(R"({"type":"AudioChannel","volume":2})"), "field \"volume\": expected a number from 0 to 1, found 2"},
        BadScene{"BurstOutOfRange", oneObject(R"({"type":"ParticleEffect","burst":100000000})"), "field \"burst\": expected a whole number from 0 to 1000"},
        BadScene{"NegativeSize", oneObject(R"({"type":"HitBox","size":[-1,1]})"), "field \"size\": expected a number of at least 0, found -1"},
        BadScene{"ColourPartOutOfRange", oneObject(R"({"type":"SpriteView","tint":[2,0,0]})"), "field \"tint\": expected a number from 0 to 1, found 2"},
        // Components and their fields.
        BadScene{"UnknownComponent", oneObject(R"({"type":"Nope"})"), "unknown component \"Nope\""},
        BadScene{"UnknownField", oneObject(R"({"type":"HitBox","sizes":[1,1]})"), "object \"A\", field \"sizes\": unknown field of HitBox"},
        BadScene{"WrongType", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"SpriteView","drawing":3}]}]}]})",
                 "object \"A/B\", field \"drawing\": expected true or false"},
        BadScene{"BadColour", oneObject(R"({"type":"SpriteView","tint":"red"})"), "field \"tint\": expected a colour"},
        BadScene{"UnknownScreenCorner", oneObject(R"({"type":"ScreenAnchor","anchor":"top-centre"})"),
                 "object \"A\", field \"anchor\": \"top-centre\" is not one of top-left, top, top-right"},
        BadScene{"StringNotAString", oneObject(R"({"type":"UiText","text":7})"), "field \"text\": expected a string, found number"},
        BadScene{"ListNotAList", oneObject(R"({"type":"ParticleEffect","sprites":"square.svg"})"), "field \"sprites\": expected a list, found string"},
        BadScene{"ReferenceNotAPath", oneObject(R"({"type":"Iron","iron":3})"), "field \"iron\": expected an object path, found number"},
        BadScene{"ReferenceListEntryNotAPath", oneObject(R"({"type":"Iron","buttons":["A",3]})"), "field \"buttons[1]\": expected an object path, found number"},
        BadScene{"ReferenceWithoutTheComponent", oneObject(R"({"type":"RateUsScript","blackTexture":"A"})"), "field \"blackTexture\": object \"A\" has no UiImage"},
        // Named files: sprites, sounds and templates in whatever field names them.
        BadScene{"MissingSprite", oneObject(R"({"type":"SpriteView","sprite":"nope.svg"})"), "field \"sprite\": sprite \"nope.svg\" is missing"},
        BadScene{"MissingParticleSprite", oneObject(R"({"type":"ParticleEffect","sprites":["square.svg","nope.svg"]})"),
                 "field \"sprites\": sprite \"nope.svg\" is missing"},
        BadScene{"MissingPadSprite", oneObject(R"({"type":"Maping","pad_Sprite":"pad.svg"})"), "field \"pad_Sprite\": sprite \"pad.svg\" is missing"},
        BadScene{"MissingSound", oneObject(R"({"type":"AudioChannel","clip":"nope.wav"})"), "field \"clip\": sound \"nope.wav\" is missing"},
        BadScene{"MissingTemplate", oneObject(R"({"type":"MainScript","game_Manager":"Nope"})"),
                 "field \"game_Manager\": no template \"Nope\" in this file or in prefabs"},
        BadScene{"TemplateNotAName", oneObject(R"({"type":"MainScript","game_Manager":1})"), "field \"game_Manager\": expected a template name, found number"},
        // References and calls.
        BadScene{"MissingReference", oneObject(R"({"type":"UiButton","onClick":[{"target":"Ghost","component":"X","method":"Y"}]})"),
                 "field \"onClick[0]\": no object at \"Ghost\""},
        BadScene{"UnknownCallKey", oneObject(R"({"type":"UiButton","onClick":[{"target":"A","component":"SceneObject","method":"SetActive","arg":true,"args":1}]})"),
                 "field \"onClick[0].args\": unknown field of a call"},
        BadScene{"CallsNotAList", oneObject(R"({"type":"UiButton","onClick":{}})"), "field \"onClick\": expected a list of calls, found object"},
        BadScene{"CallNotAnObject", oneObject(R"({"type":"UiButton","onClick":[1]})"), "field \"onClick[0]\": expected a call"},
        BadScene{"CallWithoutMethod", oneObject(R"({"type":"UiButton","onClick":[{"target":"A","component":"SceneObject"}]})"), "field \"onClick[0]\": each call needs a \"method\" string"},
        BadScene{"CallToAMissingComponent", oneObject(R"({"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"SceneLoad","arg":1}]})"), "field \"onClick[0]\": object \"A\" has no Iron"},
        BadScene{"CallToAMissingOperation", oneObject(R"({"type":"Iron"},{"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"Fly"}]})"), "field \"onClick[0]\": Iron has no operation \"Fly\""},
        BadScene{"CallWithAStrayArg", oneObject(R"({"type":"MainScript"},{"type":"UiButton","onClick":[{"target":"A","component":"MainScript","method":"RateUs","arg":1}]})"), "field \"onClick[0].arg\": MainScript.RateUs takes no arg"},
        BadScene{"CallArgOfTheWrongType", oneObject(R"({"type":"Iron"},{"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"SceneLoad","arg":"five"}]})"), "field \"onClick[0].arg\": expected a whole number, found string"},
        BadScene{"SceneObjectCallNotSetActive", oneObject(R"({"type":"UiButton","onClick":[{"target":"A","component":"SceneObject","method":"Hide"}]})"), "field \"onClick[0]\": a SceneObject call must be SetActive"},
        BadScene{"SetActiveWithoutArg", oneObject(R"({"type":"UiButton","onClick":[{"target":"A","component":"SceneObject","method":"SetActive"}]})"), "SceneObject.SetActive needs a true or false \"arg\""},
        BadScene{"CallArgWraps", oneObject(R"({"type":"Iron"},{"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"SceneLoad","arg":4294967297}]})"),
                 "field \"onClick[0].arg\": 4294967297 is too large for a whole number"},
        BadScene{"CallArgMissing", oneObject(R"({"type":"Iron"},{"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"SceneLoad"}]})"),
                 "field \"onClick[0]\": Iron.SceneLoad needs an \"arg\""},
        // Whole-number call arguments, each within what its operation takes.
        BadScene{"SceneArgPastTheBuildList", oneObject(R"({"type":"Iron"},{"type":"UiButton","onClick":[{"target":"A","component":"Iron","method":"SceneLoad","arg":3}]})"),
                 "object \"A\", field \"onClick[0].arg\": Iron.SceneLoad takes a whole number from 0 to 2, found 3"},
        BadScene{"SceneArgNegative", oneObject(R"({"type":"MainScript"},{"type":"UiButton","onClick":[{"target":"A","component":"MainScript","method":"SceneLoad","arg":-1}]})"),
                 "MainScript.SceneLoad takes a whole number from 0 to 2, found -1"},
        BadScene{"RewardedLockArgPastTheLocks", oneObject(R"({"type":"RewardedAds","rewarded":["A"]},{"type":"UiButton","onClick":[{"target":"A","component":"RewardedAds","method":"ShowVideoAdPopUp","arg":99}]})"),
                 "field \"onClick[0].arg\": RewardedAds.ShowVideoAdPopUp takes a whole number from 0 to 0, found 99"},
        BadScene{"RewardedLockArgWithoutLocks", oneObject(R"({"type":"RewardedAds"},{"type":"UiButton","onClick":[{"target":"A","component":"RewardedAds","method":"ShowVideoAdPopUp","arg":0}]})"),
                 "RewardedAds.ShowVideoAdPopUp takes a whole number from 0 to -1, found 0"},
        BadScene{"GateKeyPastTheDigits", oneObject(R"({"type":"ParentalGate"},{"type":"UiButton","onClick":[{"target":"A","component":"ParentalGate","method":"Digit","arg":10}]})"),
                 "ParentalGate.Digit takes a whole number from 0 to 9, found 10"},
        BadScene{"DressArgPastTheShelf", oneObject(R"({"type":"SelectionScript"},{"type":"UiButton","onClick":[{"target":"A","component":"SelectionScript","method":"Saree","arg":6}]})"),
                 "SelectionScript.Saree takes a whole number from 0 to 0, found 6"},
        BadScene{"DecorationPagePastThePages", oneObject(R"({"type":"Decoration","content":"A"},{"type":"UiButton","onClick":[{"target":"A","component":"Decoration","method":"SeletButtons","arg":4}]})"),
                 "Decoration.SeletButtons takes a whole number from 0 to 0, found 4"},
        // Sorting layers: only the two the game draws.
        BadScene{"SpriteLayerUnknown", oneObject(R"({"type":"SpriteView","layer":"Mould"})"),
                 "object \"A\", field \"layer\": \"Mould\" is not a sorting layer: \"Default\" or \"Mold\""},
        BadScene{"CanvasLayerUnknown", oneObject(R"({"type":"UiCanvas","layer":"Top"})"), "field \"layer\": \"Top\" is not a sorting layer"},
        BadScene{"ParticleLayerUnknown", oneObject(R"({"type":"ParticleEffect","layer":"mold"})"), "field \"layer\": \"mold\" is not a sorting layer"},
        // SVG sizes: finite, and at most 8192 px a side.
        BadScene{"SpriteWidthNan", oneObject(R"({"type":"SpriteView","sprite":"wide_nan.svg"})"),
                 "field \"sprite\": sprite \"wide_nan.svg\" has a width of nan px: a sprite's size must be a finite number of pixels from 0 to 8192"},
        BadScene{"SpriteWidthInfinite", oneObject(R"({"type":"SpriteView","sprite":"wide_inf.svg"})"), "sprite \"wide_inf.svg\" has a width of inf px"},
        BadScene{"SpriteWidthHuge", oneObject(R"({"type":"UiImage","sprite":"wide_1e30.svg"})"), "sprite \"wide_1e30.svg\" has a width of 1e+30 px"},
        BadScene{"SpriteViewBoxTooTall", oneObject(R"({"type":"ParticleEffect","sprites":["square.svg","tall_box.svg"]})"),
                 "field \"sprites\": sprite \"tall_box.svg\" has a viewBox height of 9000 px"},
        // Animation clips and their tracks.
        BadScene{"ClipMisspeltKey", clip(R"(,"lenght":2)"), "field \"clips[0].lenght\": unknown field"},
        BadScene{"ClipLoopNotABool", clip(R"(,"loop":1)"), "object \"A\", field \"clips[0].loop\": expected true or false, found number"},
        BadScene{"ClipTrackNotARecord", clip(R"(,"tracks":[3])"), "field \"clips[0].tracks[0]\": expected a record {...}, found number"},
        BadScene{"ClipLengthZero", clip(R"(,"length":0)"), "field \"clips[0].length\": a clip's length must be more than 0"},
        BadScene{"ClipNextUnknown", clip(R"(,"loop":false,"next":"ghost")"), "field \"clips[0].next\": no clip \"ghost\""},
        BadScene{"TrackMisspeltKey", clip(R"(,"tracks":[{"property":"scale","keys":[[0,1]],"taget":"B"}])"),
                 "field \"clips[0].tracks[0].taget\": unknown field"},
        BadScene{"TrackUnknownProperty", clip(R"(,"tracks":[{"property":"size","keys":[[0,1]]}])"),
                 "field \"clips[0].tracks[0].property\": expected \"position\""},
        BadScene{"TrackKeysOutOfOrder", clip(R"(,"tracks":[{"property":"scale","keys":[[1,1],[0,2]]}])"),
                 "field \"clips[0].tracks[0].keys\": keys must be in time order"},
        BadScene{"TrackTargetMissing", clip(R"(,"tracks":[{"target":"Arm","property":"scale","keys":[[0,1]]}])"),
                 "object \"A\", field \"clips[0].tracks[0].target\": no object \"Arm\" below this one"},
        BadScene{"TrackKeyOverflow", clip(R"(,"tracks":[{"property":"scale","keys":[[0,1e39]]}])"),
                 "field \"clips[0].tracks[0].keys\": 1e+39 is too large"},
        BadScene{"PlayerClipUnknown", oneObject(R"({"type":"AnimationPlayer","clip":"ghost"})"), "field \"clip\": no clip \"ghost\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the limit that the ChildrenTooDeep case tests with 65 levels. Moving the
// limit means changing both tests and the number in the message.
TEST(SceneLoader, ObjectsNestSixtyFourDeepWithTheirPaths) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    { std::ofstream(dir / "scenes" / "second.json") << chain(64); }
    test::TestEngine t(dir);
    ASSERT_TRUE(t.load(1));
    std::string path = "N";
    // Starts at 1 because the path already holds the first name; the result is 64 names joined by
    // 63 slashes.
    for (int i = 1; i < 64; ++i) path += "/N";
    SceneObject* deepest = t.find(path);
    ASSERT_NE(deepest, nullptr);
    // The path an object reports must be the very text that finds it, since error lines and scene
    // references both use this form.
    EXPECT_EQ(deepest->path(), path);
    // The last object has an empty "children" list, so nothing may hang below level 64.
    EXPECT_EQ(deepest->childCount(), 0);
}

// One faulty build table. As in BadScene the name ends up in the test's name, but here plain
// pointers are enough because the texts are literals.
struct BadTable {
    const char* name;
    const char* json;  // nullptr: no build table at all
    const char* expected;
};

// A fixture of its own, since a parameterised fixture carries one parameter type and this one
// takes BadTable.
class BrokenBuildTable : public ::testing::TestWithParam<BadTable> {};

// The table is read while the engine is being built, so the error is already in the log before a
// scene is asked for. From then on no scene may load, by number or by running frames.
TEST_P(BrokenBuildTable, GivesOneErrorAndNoSceneLoads) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    // Removed first so that the "Missing" case really has no file; the other cases write a new one
    // in its place.
    std::filesystem::remove(dir / "scenes" / "build.json");
    // The stream is not even opened for a null text: opening it would create an empty file, which
    // is a different fault from a file that is not there.
    if (GetParam().json) std::ofstream(dir / "scenes" / "build.json") << GetParam().json;
    test::TestEngine t(dir);
    // The whole log is counted here, with no earlier count to subtract, because nothing but the
    // engine's start has run. It must hold a line before back() may be used.
    ASSERT_EQ(t.engine().log().lines().size(), 1u);
    const std::string& line = t.engine().log().lines().back().text;
    EXPECT_NE(line.find("build.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
    // Several cases list a good playground.json as scene 0 and have their fault elsewhere. Scene 0
    // is refused there too: one fault rejects the whole table.
    EXPECT_FALSE(t.load(0));
    t.frames(2);
    // -1 means that no scene is active. The frames before it show that the engine runs on without
    // a scene and does not pick one up late.
    EXPECT_EQ(t.engine().activeScene(), -1);
}

// With one scene in the table the sole valid number is 0, so "1" and 5 are outside it. 4294967296
// is 2^32, which would become a valid 0 if cut to 32 bits, so the range must be checked before the
// number is narrowed. " 0" shows that a key is not trimmed. "." exists but is a folder, so
// existing is not enough for a scene file.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenBuildTable,
    ::testing::Values(
        BadTable{"Missing", nullptr, "cannot be opened: no scene can be loaded"},
        BadTable{"NotJson", R"({"scenes": [)", "line 1, column 13: not valid JSON"},
        BadTable{"UnknownKey", R"({"scenes": ["playground.json"], "scene": []})", "field \"scene\": unknown field of the build table"},
        BadTable{"NoList", R"({"comment": "none"})", "field \"scenes\": expected a list of scene files"},
        BadTable{"EmptyList", R"({"scenes": []})", "field \"scenes\": lists no scene"},
        BadTable{"NotAString", R"({"scenes": ["playground.json", 3]})", "field \"scenes[1]\": expected a scene file name, found number"},
        BadTable{"EmptyName", R"({"scenes": [""]})", "field \"scenes[0]\": expected a scene file name, found \"\""},
        BadTable{"SceneFileMissing", R"({"scenes": ["playground.json", "absent.json"]})", "field \"scenes[1]\": no scene file \"absent.json\" in "},
        BadTable{"SceneFileAFolder", R"({"scenes": ["playground.json", "."]})", "field \"scenes[1]\": no scene file \".\" in "},
        BadTable{"NextNotAnObject", R"({"scenes": ["playground.json"], "next": [0]})", "field \"next\": expected an object"},
        BadTable{"NextFromNoScene", R"({"scenes": ["playground.json"], "next": {"one": [0]}})", "field \"next.one\": expected a scene number of the table"},
        BadTable{"NextFromOutside", R"({"scenes": ["playground.json"], "next": {"1": [0]}})", "field \"next.1\": expected a scene number of the table"},
        BadTable{"NextFromSpaced", R"({"scenes": ["playground.json"], "next": {" 0": [0]}})", "field \"next. 0\": expected a scene number of the table"},
        BadTable{"NextToWrapping", R"({"scenes": ["playground.json"], "next": {"0": [4294967296]}})", "found 4294967296"},
        BadTable{"NextToOutside", R"({"scenes": ["playground.json"], "next": {"0": [0, 5]}})", "field \"next.0\": expected scene numbers of the table, found 5"},
        BadTable{"NextNotAList", R"({"scenes": ["playground.json"], "next": {"0": 0}})", "field \"next.0\": expected a list of scene numbers, found number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a file that disappears while the engine runs and a file that is broken from the start,
// one after the other in the same engine.
TEST(SceneLoader, SceneWhoseFileIsMissingOrBrokenLogsOneErrorAndStays) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    // Must be built while second.json still exists. If the file were removed earlier, the build
    // table would be rejected as in the SceneFileMissing case and scene 0 would not load either.
    test::TestEngine t(dir);
    ASSERT_TRUE(t.load(0));
    std::filesystem::remove(dir / "scenes" / "second.json");  // there at start, gone since
    t.engine().requestScene(1);
    t.frames(1);
    // Still in scene 0: the file could not be opened, and the running scene was kept.
    EXPECT_EQ(t.engine().activeScene(), 0);
    EXPECT_NE(t.engine().log().lines().back().text.find("second.json: cannot be opened"), std::string::npos);
    // Asked of the same engine straight after the first failure, so this also shows that a failed
    // request does not block the next one.
    t.engine().requestScene(2);  // the broken fixture
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 0);
    // The fault lies in a child, so the message has to give the full path from the root and not
    // just the object's own name.
    EXPECT_NE(t.engine().log().lines().back().text.find("object \"Root/Leaf\", field \"size\""), std::string::npos);
}

// Templates are read when a field names them and built when copied; a fault in either is
// one error naming the file it lies in, and the copy is not made.
struct BadTemplate {
    const char* name;
    // Written over the fixture's own Spool, whose name the scene's "game_Manager" field gives.
    const char* prefab;     // the text of prefabs/Spool.json
    const char* expected;   // a piece of the one error line
    // Text that does not parse, or that is not one object, is found on reading. Unknown fields and
    // values that do not fit a field are found on building. So -1e400, too large for the parser,
    // fails at load, while 1e39 parses and fails when the copy is made.
    bool atLoad;            // found when the scene loads, or only when the copy is made
};

// Takes BadTemplate as its parameter; the set-up is again in the test body.
class BrokenTemplate : public ::testing::TestWithParam<BadTemplate> {};

// The scene itself is good and the fault is in the prefab it names. Depending on the case, either
// the load fails or the load succeeds and the copy fails; both ways lead to the same final checks.
TEST_P(BrokenTemplate, GivesOneErrorAndMakesNoCopy) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    { std::ofstream(dir / "prefabs" / "Spool.json") << GetParam().prefab; }
    { std::ofstream(dir / "scenes" / "second.json") << oneObject(R"({"type":"MainScript","game_Manager":"Spool"})"); }
    test::TestEngine t(dir);
    ASSERT_TRUE(t.load(0));
    // Counted before the load, so the one line allowed further down covers the load and the copy
    // together.
    size_t before = t.engine().log().lines().size();
    bool loaded = t.load(1);
    // Checked in both directions: a fault found too early is as much a failure as one found too
    // late.
    EXPECT_EQ(loaded, !GetParam().atLoad);
    if (loaded) {
        // Reached just when the scene loaded. The copy must come back as null and log the single
        // error; since the total may grow by one, neither the load nor loadTemplate may have
        // logged anything.
        EXPECT_EQ(t.engine().instantiate(t.engine().loadTemplate("Spool")), nullptr);
    }
    ASSERT_EQ(t.engine().log().lines().size(), before + 1);
    const std::string& line = t.engine().log().lines().back().text;
    // The file named must be the prefab's own, where the fault lies, even though it was
    // second.json that asked for it.
    EXPECT_NE(line.find("Spool.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
    // A copy would carry the "(Clone)" name. Looking for it shows that no half-built object was
    // left behind in the scene.
    EXPECT_EQ(t.find("Spool(Clone)"), nullptr);
}

// The column points at the sign of the number: in the NumberTooLarge text the minus of -1e400 is
// the 35th character. The two building faults name the object by its path inside the template,
// "Spool" or "Spool/T", not by the object that asked for it.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTemplate,
    ::testing::Values(
        BadTemplate{"NotJson", R"({"name": "Spool",)", "object \"A\", field \"game_Manager\": template \"Spool\": ", true},
        BadTemplate{"NumberTooLarge", R"({"name": "Spool", "position": [0, -1e400]})", "line 1, column 35: the number -1e400 is too large", true},
        BadTemplate{"NotAnObject", R"([1, 2])", "a template must be one object", true},
        BadTemplate{"UnknownField", R"({"name": "Spool", "components": [{"type": "HitBox", "szie": 1}]})",
                    "object \"Spool\", field \"szie\": unknown field of HitBox", false},
        BadTemplate{"FloatOverflow", R"({"name": "Spool", "children": [{"name": "T", "scale": 1e39}]})",
                    "object \"Spool/T\", field \"scale\": 1e+39 is too large", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Records nest inside a component; their references resolve like the component's own.
struct Stop {
    // Written in the scene as a path and turned into the object it names; a path that leads
    // nowhere fails the load, as the "Ghost" case shows.
    ObjRef at;
    // May be left out of the scene, in which case the list stays empty.
    std::vector<Vec3> turns;
    // The names given here are the keys the record accepts. Any other key is a fault, which is how
    // "turn" for "turns" gets caught.
    void fields(Fields& f) { f("at", at); f("turns", turns); }
};
// Adds one more level, so that a reference sits in a record, in a list, in a record, in a
// component. The error path grows with it: route.stops[0].at.
struct Route {
    std::vector<Stop> stops;
    void fields(Fields& f) { f("stops", stops); }
};
// A component known to this test alone, so the record rules can be tested without leaning on a
// game component's fields.
class RouteHolder : public Component {
public:
    THIMBLE_TYPE(RouteHolder)
    void fields(Fields& f) override { f("route", route); }
    Route route;
};
// Scene files ask for the component by this type name. A type the loader does not know is an
// error, as the UnknownComponent case shows.
THIMBLE_COMPONENT(RouteHolder);

struct RecordScene {
    // The JSON value of the "route" field, pasted as it is into the scene built in the test.
    const char* route;
    const char* expected;  // a piece of the error line; empty when the scene loads
};

class RecordFields : public ::testing::TestWithParam<RecordScene> {};

// Builds a scene in which object H holds the route and A with its child B serve as targets. A case
// with an expected text must fail with that text; the other must load and have its references
// pointing at the real objects.
TEST_P(RecordFields, LoadRecordsWithReferencesOrNameTheFaultyField) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    {
        // The three pieces make one line of JSON. The stream is a temporary and closes at the end
        // of the statement, before the engine is built.
        std::ofstream(dir / "scenes" / "second.json")
            << R"({"objects":[{"name":"A","children":[{"name":"B"}]},)"
            << R"({"name":"H","components":[{"type":"RouteHolder","route":)" << GetParam().route << "}]}]}";
    }
    test::TestEngine t(dir);
    bool loaded = t.load(1);
    // Reads the first character of the text, so the pointer must not be null; a case that loads
    // gives an empty text.
    if (*GetParam().expected) {
        ASSERT_FALSE(loaded);
        const std::string& line = t.engine().log().lines().back().text;
        EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
        // After a refused load there is no H to look at, so the checks below are skipped.
        return;
    }
    ASSERT_TRUE(loaded);
    // A reference into the component, not a copy; it is good for as long as the scene stays
    // loaded.
    const Route& r = t.find("H")->get<RouteHolder>()->route;
    ASSERT_EQ(r.stops.size(), 2u);
    // Compares object addresses, so the reference must lead to the very object in this scene and
    // not to another with the same name.
    EXPECT_EQ(r.stops[0].at.get(), t.find("A/B"));
    // The order and the signs of the turns must survive the reading.
    EXPECT_EQ(r.stops[0].turns, (std::vector<Vec3>{{0, 0, -40}, {0, 0, 15}}));
    EXPECT_EQ(r.stops[1].at.get(), t.find("A"));
    // The second stop leaves "turns" out, which is allowed and gives an empty list, not an error.
    EXPECT_TRUE(r.stops[1].turns.empty());
}

// The entries have no names, so the tests are called Case0, Case1 and so on by position, and
// inserting one renumbers those after it. The checks after a good load are written for the first
// entry's two stops; another entry that loads would need the same route or checks of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFields,
    ::testing::Values(
        RecordScene{R"({"stops":[{"at":"A/B","turns":[[0,0,-40],[0,0,15]]},{"at":"A"}]})", ""},
        RecordScene{R"({"stops":[{"at":"Ghost"}]})", "field \"route.stops[0].at\": no object at \"Ghost\""},
        RecordScene{R"({"stops":[{"at":"A","turn":[]}]})", "field \"route.stops[0].turn\": unknown field of the record"},
        RecordScene{R"({"stops":{"at":"A"}})", "field \"route.stops\": expected a list"},
        RecordScene{R"({"stops":[3]})", "field \"route.stops[0]\": expected a record"},
        RecordScene{R"({"stops":[{"at":"A","turns":[[0,0,1e39]]}]})", "field \"route.stops[0].turns\": 1e+39 is too large"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace thimble
