// Where a run's random seed comes from: the system's entropy for a start in a window, the
// fixed default for scripts, and always the one given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_engine.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

// The N of the run's "seed N" log line; -1 without one.
long long loggedSeed(const std::string& err) {
    const std::string line = "[info] seed ";
    size_t at = err.find(line);
    if (at == std::string::npos) return -1;
    at += line.size();
    size_t end = err.find_first_not_of("0123456789", at);
    return end == at ? -1 : std::stoll(err.substr(at, end - at));
}

// The question the grown-up check asks at each of three openings in a headless run of
// `seed`, or of the default seed for -1.
std::vector<std::string> gateQuestions(long long seed) {
    const auto dir = freshTempDir();
    const auto script = dir / "gate.play";
    std::ofstream out(script);
    out << "wait 3\nclick NoticeCanvas/start_privacy_Policy/Panel/OK\n";
    for (int i = 0; i < 3; ++i)
        out << "click Canvas/Rate\ndump " << i << ".json"
            << "\nclick GateCanvas/Gate/Panel/Close\n";
    out.close();
    std::vector<std::string> args{"--headless", "--script", script.string()};
    if (seed >= 0) args.insert(args.end(), {"--seed", std::to_string(seed)});
    ThimbleRun run = runThimble(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        nlohmann::json state = nlohmann::json::parse(std::ifstream(dir / (std::to_string(i) + ".json")), nullptr, false);
        for (auto& o : state["objects"])
            if (o["path"] == "GateCanvas/Gate/Panel/Question") asked.push_back(o.value("text", ""));
    }
    EXPECT_EQ(asked.size(), 3u);
    return asked;
}

// Two fresh starts can never ask a child the same questions in the same order.
TEST(EntropySeedTest, TwoStartsInAWindowDrawDifferentSeedsAndAskDifferentQuestions) {
    std::vector<long long> seeds;
    for (int start = 0; start < 2; ++start) {
        ThimbleRun run = runThimble({"--offscreen", "--quit-after-first-frame", "--settings",
                                     (freshTempDir() / "settings.txt").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        seeds.push_back(loggedSeed(run.err));
        ASSERT_GE(seeds.back(), 0) << run.err;
    }
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(gateQuestions(seeds[0]), gateQuestions(seeds[1]));
}

// A script replays exactly, whenever it runs.
TEST(EntropySeedTest, AScriptWithoutASeedRunsWithSeedOne) {
    EXPECT_EQ(gateQuestions(-1), gateQuestions(1));
    EXPECT_NE(gateQuestions(-1), gateQuestions(2));
}

// A recording replays the very run it recorded, drawn seed and all.
TEST(EntropySeedTest, ARecordingNamesTheSeedItsRunDrew) {
    const auto dir = freshTempDir();
    const auto recording = dir / "play.play";
    ThimbleRun run = runThimble({"--offscreen", "--quit-after-first-frame", "--record", recording.string(), "--settings",
                                 (dir / "settings.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(recording);
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first.find(" --seed " + std::to_string(loggedSeed(run.err)) + " "), std::string::npos) << first;
}

struct SeedCase {
    const char* name;
    std::vector<std::string> args;
    long long seed;
};

std::ostream& operator<<(std::ostream& os, const SeedCase& c) { return os << c.name; }

class GivenSeedTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(GivenSeedTest, IsTheOneTheRunLogs) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--quit-after-first-frame", "--settings", (freshTempDir() / "settings.txt").string()});
    ThimbleRun run = runThimble(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(loggedSeed(run.err), GetParam().seed) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GivenSeedTest,
    ::testing::Values(SeedCase{"Smallest", {"--offscreen", "--seed", "0"}, 0},
                      SeedCase{"Largest", {"--offscreen", "--seed", "4294967295"}, 4294967295}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thimble::test
