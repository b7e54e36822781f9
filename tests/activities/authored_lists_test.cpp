// The lists a controller walks (cutting chains, seam points, measurements) are checked when
// the scene loads: a short or broken one is one error naming file, object and field, and
// the game stays where it was instead of stopping half-way through the activity.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/direct_start.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

using nlohmann::json;

// One row of the fault table: which scene to load, which component to damage and how, and what the
// log must then say.
struct BrokenList {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int scene;
    const char* file;
    const char* controller;                   // the component type whose fields change
    std::function<void(json&)> change;        // applied to that component's JSON
    const char* expected;                     // a piece of the one error line
};

// Cuts a list down to its first n entries; n must not exceed the length. With n = 3, entries 0, 1
// and 2 stay.
void keep(json& list, size_t n) { list.erase(list.begin() + std::ptrdiff_t(n), list.end()); }

// Searches depth first, an object's own components before its children, and returns the first
// match or null. The pointer leads into the caller's JSON tree, so a change made through it alters
// the scene itself; it is valid only while that tree lives and is not restructured.
json* componentOf(json& object, const std::string& type) {
    if (object.contains("components"))
        for (json& c : object["components"])
            if (c.value("type", "") == type) return &c;
    if (object.contains("children"))
        for (json& child : object["children"])
            if (json* found = componentOf(child, type)) return found;
    return nullptr;
}

// The game's assets with one scene file changed; the rest are linked, not copied.
std::filesystem::path assetsWith(const BrokenList& row) {
    auto dir = freshTempDir();
    for (const char* folder : {"sprites", "sounds", "prefabs"})
        std::filesystem::create_directory_symlink(gameAssets() / folder, dir / folder);
    // The scenes are real copies because one of them is overwritten below; writing through a link
    // would change the game's own assets.
    std::filesystem::copy(gameAssets() / "scenes", dir / "scenes");
    json scene = json::parse(std::ifstream(gameAssets() / "scenes" / row.file));
    json* found = nullptr;
    for (json& object : scene["objects"])
        if ((found = componentOf(object, row.controller))) break;
    // This failure does not stop the function: the scene is then written without a fault, and the
    // test is already marked as failed.
    if (!found) ADD_FAILURE() << row.file << " has no " << row.controller;
    else row.change(*found);
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete before an engine opens the folder.
    std::ofstream(dir / "scenes" / row.file) << scene.dump(1);
    return dir;
}

class AuthoredList : public ::testing::TestWithParam<BrokenList> {};

// Loads the damaged scene and checks three things: the load is refused, the scene does not become
// active, and the log grows by exactly one line that names the place of the fault.
TEST_P(AuthoredList, IsRefusedAtLoadWithOneErrorNamingFileObjectAndField) {
    const BrokenList& row = GetParam();
    resetSharedState();
    TestEngine game(assetsWith(row));
    prepareDirectStart(game.engine(), row.scene);
    // Counted after the direct start is prepared, so lines logged by that step are not taken for
    // the load's error.
    size_t before = game.engine().log().lines().size();
    EXPECT_FALSE(game.load(row.scene));
    EXPECT_NE(game.engine().activeScene(), row.scene);
    // Fatal on purpose: only with exactly one new line is the last line, read next, sure to be
    // this load's error.
    ASSERT_EQ(game.engine().log().lines().size(), before + 1);
    const std::string& line = game.engine().log().lines().back().text;
    EXPECT_NE(line.find(row.file), std::string::npos) << line;
    EXPECT_NE(line.find("object \"Controller\""), std::string::npos) << line;
    EXPECT_NE(line.find(row.expected), std::string::npos) << line;
}

// The counterpart of the fault table: the same checks must not refuse a scene that is in order.
TEST(AuthoredLists, EveryShippedSceneLoads) {
    // Covers indexes 1 to 11, each with a fresh engine, so no scene depends on what an earlier one
    // left in it.
    for (int scene = 1; scene < 12; ++scene) {
        resetSharedState();
        TestEngine game;
        prepareDirectStart(game.engine(), scene);
        // The text after << is evaluated only when the load fails, so the last log line is not
        // asked for after a success.
        EXPECT_TRUE(game.load(scene)) << "scene " << scene << ": " << game.engine().log().lines().back().text;
    }
}

// Each row makes a single fault, so one error line is the right count. The kinds are a list cut
// short, a point or piece set to none, an empty chain, and a reference to an object that lacks the
// needed part. Expected texts are searched for as substrings, so a row may stop before the "found"
// count, as the one for pad_Items does.
INSTANTIATE_TEST_SUITE_P(
    Faults, AuthoredList,
    ::testing::Values(
        BrokenList{"MeasurementStartsShort", 5, "measuring.json", "Maping", [](json& c) { keep(c["pos"], 3); },
                   "field \"pos\": expected at least 4 entries, found 3"},
        BrokenList{"SareeEndsShort", 5, "measuring.json", "Maping", [](json& c) { keep(c["pos1"], 6); },
                   "field \"pos1\": expected at least 7 entries, found 6"},
        BrokenList{"MeasurementMarksShort", 5, "measuring.json", "Maping", [](json& c) { keep(c["pad_Items"], 4); },
                   "field \"pad_Items\": expected at least 7 entries"},
        BrokenList{"MaxiScreensShort", 6, "maxi_cutting.json", "MapingCutting",
                   [](json& c) { keep(c["clothItems"]["cloth_itme1"], 2); },
                   "field \"clothItems.cloth_itme1\": expected at least 3 entries, found 2"},
        BrokenList{"MaxiTurnsShort", 6, "maxi_cutting.json", "MapingCutting",
                   [](json& c) { keep(c["clothItems"]["cloth_itme1"][1]["ciszer_Rot"], 10); },
                   "field \"clothItems.cloth_itme1[1].ciszer_Rot\": expected at least 15 entries, found 10"},
        BrokenList{"MaxiPointNone", 6, "maxi_cutting.json", "MapingCutting",
                   [](json& c) { c["clothItems"]["cloth_itme1"][0]["cloths"][4] = nullptr; },
                   "field \"clothItems.cloth_itme1[0].cloths[4]\": a point of a cutting chain cannot be none"},
        BrokenList{"SareeChainEmpty", 9, "saree_cutting.json", "SareeCutting",
                   [](json& c) { c["body_Items"] = json::array(); },
                   "field \"body_Items\": a cutting chain needs at least one point"},
        BrokenList{"SareePointWithoutHitBox", 9, "saree_cutting.json", "SareeCutting",
                   [](json& c) { c["body_Items"][2] = "Controller"; },
                   "field \"body_Items[2]\": point \"Controller\" has no HitBox"},
        BrokenList{"MaxiPieceWithoutSeams", 7, "maxi_stitching.json", "Stitching",
                   [](json& c) { c["BodyCloth"][1] = "Spool"; },
                   "field \"BodyCloth[1]\": piece \"Spool\" has no seam segments"},
        BrokenList{"MaxiSeamWithoutPoints", 7, "maxi_stitching.json", "Stitching",
                   [](json& c) { c["BodyCloth"][0] = "Machine"; },
                   "field \"BodyCloth[0]\": seam segment \"Machine/Wheel\" needs a thread line"},
        BrokenList{"SareeBodyNone", 10, "saree_stitching.json", "SareeStitching",
                   [](json& c) { c["Body"] = nullptr; }, "field \"Body\": a piece to sew cannot be none"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble::test
