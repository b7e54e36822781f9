// A child who copies the hand gets the step done. For every hint step of every scene with
// hints, the pointer follows the path the hand plays (its positions, in order, at its pace)
// from the state in which that hint appears, and the step must give way to another step
// (or the scene must move on). Each case starts a scene, may first do what brings a step
// that copying alone never reaches, then copies hint after hint.
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/direct_start.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/idle_hint.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {
namespace {

constexpr float kFrame = 1.0f / 60;

struct MimicCase {
    const char* name;
    int scene;
    int road;                                  // 0 maxi, 1 saree
    int hints;                                 // how many hints to copy at most
    std::function<void(TestEngine&)> setup;    // what brings the first hint's state; may be empty
};

IdleHint* hintOf(TestEngine& g) { return g.engine().findObjectOfType<IdleHint>(); }

// Runs frames until the hand shows; false when it does not within a generous wait.
bool waitForHand(TestEngine& g, int scene) {
    for (float t = 0; t < IdleHint::kIdleSeconds + 12; t += kFrame) {
        if (g.engine().activeScene() != scene) return false;
        if (IdleHint* h = hintOf(g); h && h->handShown()) return true;
        g.frames(1);
    }
    return false;
}

// The pointer does what the hand shows, frame by frame at 60 Hz.
void follow(TestEngine& g, const HandPath& path) {
    bool down = false;
    float total = pathSeconds(path);
    for (float t = 0; t <= total; t += kFrame) {
        HandPose p = handAt(path, t);
        if (p.down && !down) g.press(p.at);
        else if (p.down) g.moveTo(p.at);
        else if (down) g.release();
        down = p.down;
        g.frames(1);
    }
    if (down) {
        g.release();
        g.frames(1);
    }
}

// True once the step is no longer due (another step is, or none while the game answers, as
// while a measurement runs), or the scene changed (a Next that leaves).
bool stepGaveWay(TestEngine& g, int scene, size_t step) {
    for (float t = 0; t < 10; t += kFrame) {
        if (g.engine().activeScene() != scene) return true;
        if (IdleHint* h = hintOf(g)) {
            std::optional<IdleHint::Due> due = h->due();
            if (!due || due->step != step) return true;
        }
        g.frames(1);
    }
    return false;
}

void tapEach(TestEngine& g, std::vector<std::string> controls) {
    for (const std::string& c : controls) {
        ASSERT_TRUE(g.click(c)) << c;
        g.seconds(0.5f);
    }
}

std::vector<MimicCase> cases() {
    std::vector<MimicCase> all = {
        {"catalogue", 2, 0, 3, {}},
        {"catalogue_maxi_page", 2, 0, 1, [](TestEngine& g) { tapEach(g, {"Canvas/Catalogue/Open"}); }},
        {"choosing_material", 3, 0, 8, {}},
        {"ironing", 4, 0, 6, {}},
        {"measuring_maxi", 5, 0, 12, {}},
        {"measuring_saree", 5, 1, 12, {}},
        {"maxi_cutting", 6, 0, 12, {}},
        {"maxi_stitching", 7, 0, 8, {}},
        {"maxi_decoration", 8, 0, 5, {}},
        {"saree_cutting", 9, 1, 4, {}},
        {"saree_stitching", 10, 1, 5, [](TestEngine& g) { g.engine().setNetworkOverride(0); }},
        {"saree_decoration", 11, 1, 5, {}},
    };
    // A tab opened before any option is chosen.
    for (int scene : {8, 11})
        for (const char* tab : {"Canvas/Tabs/Tab1", "Canvas/Tabs/Tab2", "Canvas/Tabs/Tab3"})
            all.push_back({"decoration_tab", scene, scene == 8 ? 0 : 1, 1,
                           [tab = std::string(tab)](TestEngine& g) { tapEach(g, {tab}); }});
    return all;
}

// How many hint steps each scene of the build list has, read from the files themselves.
std::map<int, size_t> authoredSteps() {
    using nlohmann::json;
    std::map<int, size_t> steps;
    json build = json::parse(fileBytes(gameAssets() / "scenes/build.json"));
    std::function<void(const json&, int)> walk = [&](const json& objects, int scene) {
        for (const json& o : objects) {
            for (const json& c : o.value("components", json::array()))
                if (c.value("type", "") == "IdleHint" && !c.value("steps", json::array()).empty())
                    steps[scene] = c["steps"].size();
            walk(o.value("children", json::array()), scene);
        }
    };
    for (size_t i = 0; i < build["scenes"].size(); ++i)
        walk(json::parse(fileBytes(gameAssets() / "scenes" / build["scenes"][i].get<std::string>()))["objects"], int(i));
    return steps;
}

TEST(HintMimic, CopyingTheHandDoesEveryStep) {
    std::map<int, size_t> stepsOf;              // scene -> its hint steps
    std::map<int, std::set<size_t>> copied;     // scene -> steps copied to their end
    for (const MimicCase& c : cases()) {
        SCOPED_TRACE(c.name);
        TestEngine game;
        resetSharedState();
        GameController::mapScene_Id = c.road;
        prepareDirectStart(game.engine(), c.scene);
        ASSERT_TRUE(game.load(c.scene));
        game.frames(1);
        ASSERT_NE(hintOf(game), nullptr);
        stepsOf[c.scene] = hintOf(game)->steps.size();
        if (c.setup) c.setup(game);
        for (int n = 0; n < c.hints && game.engine().activeScene() == c.scene; ++n) {
            ASSERT_TRUE(waitForHand(game, c.scene)) << "no hand for hint " << n;
            IdleHint& hint = *hintOf(game);
            std::optional<IdleHint::Due> due = hint.due();
            ASSERT_TRUE(due);
            size_t step = due->step;
            HandPath path = hint.shownPath();  // the hint goes with its scene
            follow(game, path);
            ASSERT_TRUE(stepGaveWay(game, c.scene, step)) << "copying step " << step << " did not do it";
            copied[c.scene].insert(step);
        }
    }
    EXPECT_EQ(stepsOf, authoredSteps()) << "every scene with hints has a case here";
    for (auto [scene, count] : stepsOf)
        for (size_t step = 0; step < count; ++step)
            EXPECT_TRUE(copied[scene].count(step)) << "scene " << scene << " step " << step << " was never copied";
}

}  // namespace
}  // namespace thimble::test
