// A scene the look-ahead loaded while the one before it was shown is installed when it is
// requested, and behaves exactly as one loaded afresh: nothing of it wakes, starts, tweens
// or sounds before the change, and a load that has gone stale is made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/registry.h"
#include "support/slow_renderer.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Wakes into a tween, starts with a sound and a draw of the game's random stream, and
// says in the log what it found.
class AsideProbe : public Component {
public:
    THIMBLE_TYPE(AsideProbe)
    void fields(Fields& f) override { f("keeper", keeper); f("spare", spare); }
    void awake() override {
        engine().log().info("awake " + object().path());
        engine().tweens().localMove(object(), {2, 0, 0}, 1.0f).linear();
    }
    void start() override {
        engine().audio().play("probe.ogg", false, 1);
        bool current = keeper && keeper.get() == engine().find("Keeper");
        engine().log().info("start " + object().path() + " at " + std::to_string(object().localPosition().y) +
                            " random " + std::to_string(engine().random().range(0, 1000000)) + " keeper " +
                            (current ? "current" : "stale") + " spare " +
                            std::to_string(spare.data ? spare.data->size() : 0));
    }
    ObjRef keeper;
    Template spare;
};
THIMBLE_COMPONENT(AsideProbe);

const char* kSecond = R"({"objects": [
    {"name": "Probe", "position": [0, 1], "components": [{"type": "AsideProbe", "keeper": "Keeper", "spare": "Spool"}],
     "children": [{"name": "Inner", "components": [{"type": "AsideProbe", "keeper": "Keeper", "spare": "Spool"}]}]}]})";

// Two scenes: the first holds a Keeper that survives the change, the second refers to it.
std::filesystem::path twoScenes(bool namedNext) {
    auto dir = test::freshTempDir();
    std::filesystem::copy(test::fixtures() / "engine", dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "scenes" / "build.json")
        << R"({"scenes": ["first.json", "second.json"])" << (namedNext ? R"(, "next": {"0": [1]}})" : "}");
    std::ofstream(dir / "scenes" / "first.json") << R"({"objects": [{"name": "Keeper"}, {"name": "Here"}]})";
    std::ofstream(dir / "scenes" / "second.json") << kSecond;
    return dir;
}

struct Played {
    std::vector<std::string> log;
    bool changed = false;
    int soundsBeforeChange = -1, sounds = -1;
    Vec3 position;              // the Probe's, three frames after the change
    bool installedAside = false;
};

// Shows the first scene for a few frames, lets `meanwhile` change something, then changes scene.
Played play(const std::filesystem::path& dir, const std::function<void(test::TestEngine&)>& meanwhile = {}) {
    test::TestEngine game(dir);
    Engine& e = game.engine();
    Played run;
    if (!game.load(0)) return run;
    e.dontDestroyOnLoad(test::present(game.find("Keeper"), "Keeper"));
    game.frames(5);
    if (meanwhile) meanwhile(game);
    unsigned long long madeBeforeChange = e.createObject("Marker").id();
    run.soundsBeforeChange = game.playedCount("probe.ogg");
    e.requestScene(1);
    game.frames(3);
    for (const LogLine& l : e.log().lines()) run.log.push_back(l.text);
    run.changed = e.activeScene() == 1;
    if (!run.changed) return run;
    SceneObject& probe = test::present(game.find("Probe"), "Probe");
    run.installedAside = probe.id() < madeBeforeChange;
    run.position = probe.localPosition();
    run.sounds = game.playedCount("probe.ogg");
    return run;
}

TEST(SceneAside, ASceneLoadedAsideWakesStartsAndMovesAsOneLoadedAfresh) {
    Played aside = play(twoScenes(true)), fresh = play(twoScenes(false));
    ASSERT_TRUE(aside.changed && fresh.changed);
    ASSERT_TRUE(aside.installedAside);
    ASSERT_FALSE(fresh.installedAside);
    EXPECT_EQ(aside.soundsBeforeChange, 0);
    EXPECT_EQ(aside.sounds, 2);
    EXPECT_EQ(aside.log, fresh.log);
    EXPECT_EQ(aside.position, fresh.position);
    EXPECT_NEAR(aside.position.x, 2 * 2 / 60.0f, 1e-4f);  // woken by the change, stepped in the two frames after
    std::vector<std::string> order;
    for (const std::string& line : aside.log) order.push_back(line.substr(0, line.find(" at ")));
    EXPECT_EQ(order, (std::vector<std::string>{"awake Probe", "awake Probe/Inner", "start Probe", "start Probe/Inner"}));
}

struct Stale {
    const char* what;
    std::function<void(test::TestEngine&, const std::filesystem::path&)> change;
    bool changed, installedAside;
    const char* logged;  // a piece of a log line: the Probe's start, or the error that kept the scene
};

class SceneAsideStale : public testing::TestWithParam<Stale> {};

TEST_P(SceneAsideStale, AStaleLoadIsMadeAgainAndAFreshOneIsKept) {
    auto dir = twoScenes(true);
    Played run = play(dir, [&](test::TestEngine& game) { GetParam().change(game, dir); });
    EXPECT_EQ(run.changed, GetParam().changed);
    EXPECT_EQ(run.installedAside, GetParam().installedAside);
    auto has = [&](const std::string& line) { return line.find(GetParam().logged) != std::string::npos; };
    EXPECT_TRUE(std::any_of(run.log.begin(), run.log.end(), has)) << testing::PrintToString(run.log);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneAsideStale,
    testing::Values(
        Stale{"nothing", [](test::TestEngine&, const std::filesystem::path&) {}, true, true, "start Probe at 1.0"},
        Stale{"scene file edited",
              [](test::TestEngine&, const std::filesystem::path& dir) {
                  std::string moved = kSecond;
                  moved.replace(moved.find("[0, 1]"), 6, "[0, 3]");
                  std::ofstream(dir / "scenes" / "second.json") << moved;
              },
              true, false, "start Probe at 3.0"},
        Stale{"prefab edited",
              [](test::TestEngine&, const std::filesystem::path& dir) {
                  std::ofstream(dir / "prefabs" / "Spool.json") << R"({"name": "Spool", "extra": 1})";
              },
              true, false, "spare 2"},
        Stale{"kept object replaced",
              [](test::TestEngine& game, const std::filesystem::path&) {
                  game.engine().destroy(*game.find("Keeper"));
                  game.frames(1);
                  game.engine().dontDestroyOnLoad(game.engine().createObject("Keeper"));
              },
              true, false, "keeper current"},
        Stale{"kept object gone",
              [](test::TestEngine& game, const std::filesystem::path&) {
                  game.engine().destroy(*game.find("Keeper"));
                  game.frames(1);
              },
              false, false, "field \"keeper\": no object at \"Keeper\""}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

struct Updates : Component {
    THIMBLE_TYPE(Updates)
    void update() override { ++count; }
    static inline int count = 0;
};
THIMBLE_COMPONENT(Updates);

struct Hold {
    const char* what;
    bool namedNext;  // the follower is loaded aside, so there are sprites to wait for
    int unready;     // times the renderer says they are not all made; -1: never made
    bool spreads;    // the renderer spreads scene changes over frames
    int held;        // frames after the request's own before the game runs one again
};

void PrintTo(const Hold& h, std::ostream* os) { *os << h.what; }

class SceneHold : public testing::TestWithParam<Hold> {};

// While the change waits, the game stands still: no time, no input, no update, no awake;
// the screen shows the last picture. Then the change comes as the request's frame would
// have made it (spread, its awakes, starts and first picture each in a frame of its own), and
// the input pushed meanwhile arrives in the first frame that runs.
TEST_P(SceneHold, AChangeWaitsForTheSpritesAndTheGameSeesNoHeldFrame) {
    auto dir = twoScenes(GetParam().namedNext);
    std::ofstream(dir / "scenes" / "first.json")
        << R"({"objects": [{"name": "Keeper"}, {"name": "Here", "components": [{"type": "Updates"}]}]})";
    HeadlessPlatform platform;
    HeadlessAudio audio;
    test::SlowRenderer renderer(GetParam().unready, GetParam().spreads);
    Engine e(platform, renderer, audio, EngineConfig{dir, dir / "settings.txt"});
    ASSERT_TRUE(e.loadSceneNow(0));
    for (int i = 0; i < 3; ++i) e.frame();
    e.requestScene(1);
    e.frame();  // the request's own frame: the game runs it whole up to the change
    const long long frameCount = e.time().frameCount;
    const double time = e.time().time;
    const int updates = Updates::count;
    const long long presents = renderer.frames();
    const DrawList picture = renderer.last();
    platform.push({PointerPhase::Down, {600, 400}});
    auto shows = [](const DrawList& list) {
        std::vector<std::pair<std::string, Vec2>> seen;
        for (const DrawItem& item : list) seen.push_back({item.object, item.center});
        return seen;
    };
    std::vector<std::string> order;  // what each held frame did of the change
    int held = 0;
    for (; held < 100; ++held) {
        if (e.activeScene() == 0) {
            EXPECT_EQ(e.pendingScene(), std::optional<int>(1));
            EXPECT_EQ(shows(renderer.last()), shows(picture));
        }
        e.frame();
        if (e.time().frameCount != frameCount) break;  // the game ran this one
        EXPECT_EQ(e.time().time, time);
        EXPECT_EQ(Updates::count, updates);
        EXPECT_FALSE(e.pointer().held);
        EXPECT_EQ(renderer.frames(), presents + held + 1);
        bool started = std::any_of(e.log().lines().begin(), e.log().lines().end(),
                                   [](const LogLine& l) { return l.text.starts_with("start Probe"); });
        order.push_back(e.activeScene() != 1 ? "waits" : started ? "started" : "woken");
    }
    EXPECT_EQ(held, GetParam().held) << testing::PrintToString(order);
    if (GetParam().spreads && held >= 3) {
        EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()), (std::vector<std::string>{"woken", "started", "started"}));
    }
    ASSERT_EQ(e.activeScene(), 1);
    EXPECT_TRUE(e.log().contains("awake Probe"));
    EXPECT_TRUE(e.pointer().pressed) << "the press pushed while the change waited";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SceneHold,
    testing::Values(Hold{"made after five frames", true, 5, false, 5},
                    Hold{"never made: the change goes ahead after a second", true, -1, false, 60},
                    Hold{"made already", true, 0, false, 0},
                    Hold{"not loaded aside: nothing to wait for", false, -1, false, 0},
                    Hold{"spread: made already", true, 0, true, 3},
                    Hold{"spread: made after five frames", true, 5, true, 8},
                    Hold{"spread: not loaded aside", false, -1, true, 3}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace thimble
