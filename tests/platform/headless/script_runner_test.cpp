// The script runner as scripts meet it: the real binary on small scripts over the
// engine's playground scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

// The playground's assets come from the command line: a script's options may not choose them.
std::vector<std::string> onPlayground(const std::string& script, std::vector<std::string> more = {}) {
    // The asset path is relative, so it resolves against the working directory of the process that
    // runs the binary. Extra arguments go after the script's path, as a player would add them to
    // the same command.
    std::vector<std::string> args{"--headless", "--assets", "tests/fixtures/engine", "--script", script};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// One script and how its run must end. Status 0 is a script that passed and 1 a line that did not
// hold. For status 1, `said` starts at the line number, since the script's temporary path is not
// known when the table is built.
struct ScriptCase {
    const char* name;
    std::string script;
    int status;
    std::string said;  // on stdout for a pass, on stderr otherwise
};

// gtest finds this by argument lookup when it prints a parameter, so a failing case shows its name
// rather than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ScriptCase& c) { return os << c.name; }

// The stream is a temporary that closes at the end of its statement, so the whole text is on disk
// before a child process opens the file.
std::string writeScript(const std::string& text) {
    auto file = freshTempDir() / "test.play";
    std::ofstream(file) << text;
    return file.string();
}

class ScriptRunnerTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunnerTest, RunsOrStopsAtTheLineThatDoesNotHold) {
    const ScriptCase& c = GetParam();
    std::string file = writeScript(c.script);
    ThimbleRun r = runThimble(onPlayground(file));
    EXPECT_EQ(r.status, c.status) << r.err;
    std::string said = c.status == 0 ? r.out : r.err;
    // For a failed line the script's path is put in front: "5: expect active" is looked for as
    // "<folder>/test.play:5: expect active". A pass has no line to name, so its text is looked for
    // as it stands.
    std::string want = c.status == 1 ? file + ":" + c.said : c.said;
    // A substring is enough, so a case may give just the start of a message, as FramesFraction
    // does when it leaves out the range.
    EXPECT_NE(said.find(want), std::string::npos) << "wanted: " << want << "\nstderr: " << r.err;
}

// Blank lines and comments count as lines: in FailsAtTheNamedLine the third is empty and the
// fourth a comment, so the failure is at 5. Numbers must be whole words in range: "2s", "nan" and
// 1e9 seconds are all refused. "1e999" is too large for a double, and press then takes it for an
// object's name. Each case's name becomes part of its test's name, so it must be unique and hold
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRunnerTest,
    ::testing::Values(
        ScriptCase{"Passes",
                   "expect scene 0\npress Parent\nwait 0.1\nrelease\nclick Canvas/Show\n"
                   "expect active Parent/Child true\nexpect hitbox Parent on\nexpect position Box 2 1 0.001\n",
                   0, "script passed"},
        ScriptCase{"FailsAtTheNamedLine", "expect scene 0\nwait 0.1\n\n# a comment\nexpect active Parent/Child true\n", 1,
                   "5: expect active Parent/Child true: it is hidden"},
        ScriptCase{"Typo", "wiat 1\n", 1, "1: wiat 1: unknown command \"wiat\""},
        ScriptCase{"UnknownExpectation", "expect colour Box red\n", 1, "1: expect colour Box red: unknown command \"expect colour\""},
        ScriptCase{"BadBoolean", "expect active Parent/Child ture\n", 1, "1: expect active Parent/Child ture: expected true or false, got \"ture\""},
        ScriptCase{"BadSwitch", "expect hitbox Parent of\n", 1, "1: expect hitbox Parent of: expected on or off, got \"of\""},
        ScriptCase{"BadDrawingFlag", "expect drawing Box 1\n", 1, "1: expect drawing Box 1: expected true or false, got \"1\""},
        ScriptCase{"WaitTooLong", "wait 1e9\n", 1, "1: wait 1e9: expected a number from 0 to 3600, got \"1e9\""},
        ScriptCase{"WaitNotANumber", "wait 2s\n", 1, "1: wait 2s: expected a number from 0 to 3600, got \"2s\""},
        ScriptCase{"FramesNan", "frames nan\n", 1, "1: frames nan: expected a whole number from 0 to 216000, got \"nan\""},
        ScriptCase{"FramesFraction", "frames 1.5\n", 1, "1: frames 1.5: expected a whole number"},
        ScriptCase{"NetworkNan", "network nan\n", 1, "1: network nan: expected a whole number from 0 to 2, got \"nan\""},
        ScriptCase{"NetworkOutOfRange", "network 3\n", 1, "1: network 3: expected a whole number from 0 to 2, got \"3\""},
        ScriptCase{"BadTolerance", "expect position Box 2 1 wide\n", 1, "1: expect position Box 2 1 wide: expected a number from 0 to 10000, got \"wide\""},
        ScriptCase{"InfiniteCoordinate", "press 1e999 0\n", 1, "1: press 1e999 0: no object at \"1e999\""},
        ScriptCase{"BadSetting", "expect setting Anything none\n", 1, "1: expect setting Anything none: expected a whole number"},
        ScriptCase{"BadTint", "expect tint Box FFF\n", 1, "1: expect tint Box FFF: expected a colour as RRGGBB or RRGGBBAA"},
        ScriptCase{"MissingArgument", "wait\n", 1, "1: wait: expected wait SECONDS"},
        ScriptCase{"TooManyArguments", "release now\n", 1, "1: release now: expected release"},
        ScriptCase{"DumpCannotBeWritten", "dump .\n", 1, "1: dump .: cannot write /"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptOptionsTest, TheScriptsFirstLineSetsOptionsAndTheCommandLineWins) {
    std::string file = writeScript("# options: --start 1 --network 0\nexpect scene 1\n");
    ThimbleRun asWritten = runThimble({"--headless", "--script", file});
    EXPECT_EQ(asWritten.status, 0) << asWritten.err;
    // The same file must now fail: --start 2 replaces the script's --start 1, so its "expect scene
    // 1" meets scene 2. A pass here would mean the script's line had won.
    ThimbleRun overridden = runThimble({"--headless", "--script", file, "--start", "2"});
    EXPECT_EQ(overridden.status, 1);
    EXPECT_NE(overridden.err.find("scene is 2"), std::string::npos) << overridden.err;
}

// The three lines are a value that is not a number, an option a script may not set, and an option
// that does not exist. Each ends with status 2, not the 1 of a script line that fails while
// running.
TEST(ScriptOptionsTest, ABadOptionsLineNamesTheScriptsFirstLine) {
    for (const char* line : {"# options: --start abc\n", "# options: --script other.play\n", "# options: --wrong\n"}) {
        std::string file = writeScript(line);
        ThimbleRun r = runThimble({"--headless", "--script", file});
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find(file + ":1: "), std::string::npos) << r.err;
    }
}

// A script plays another from its own folder in the same game: the pointer, the scene and
// the time go on, and a line that fails inside names both files and lines.
TEST(ScriptPlayTest, PlaysAScriptBesideItAndNamesTheLineThatFailsInside) {
    auto folder = freshTempDir();
    std::filesystem::create_directories(folder / "parts");
    // This part leaves Parent/Child shown, and the scripts that play it rely on that state being
    // kept after it ends.
    std::ofstream(folder / "parts" / "show.play") << "# options: --start 5\npress Parent\nrelease\nclick Canvas/Show\n";
    std::ofstream(folder / "parts" / "hidden.play") << "wait 0.1\nexpect active Parent/Child false\n";
    std::ofstream(folder / "main.play") << "play parts/show.play\nexpect active Parent/Child true\n";
    std::ofstream(folder / "fails.play") << "play parts/show.play\nplay parts/hidden.play\n";
    // Without a limit on depth this script would never end.
    std::ofstream(folder / "itself.play") << "play itself.play\n";
    std::ofstream(folder / "missing.play") << "play parts/none.play\n";

    ThimbleRun passes = runThimble(onPlayground((folder / "main.play").string()));
    EXPECT_EQ(passes.status, 0) << passes.err;  // the part's options line is only a comment
    ThimbleRun fails = runThimble(onPlayground((folder / "fails.play").string()));
    EXPECT_EQ(fails.status, 1);
    // The inner failure is a complete message with its own path and line. The outer script's path,
    // line and command are put before it, so the error reads from the script that was started to
    // the line that failed.
    std::string inner = (folder / "parts" / "hidden.play").string() + ":2: expect active Parent/Child false: it is shown";
    EXPECT_NE(fails.err.find((folder / "fails.play").string() + ":2: play parts/hidden.play: " + inner), std::string::npos)
        << fails.err;
    ThimbleRun loops = runThimble(onPlayground((folder / "itself.play").string()));
    EXPECT_EQ(loops.status, 1);
    EXPECT_NE(loops.err.find("scripts play each other more than 16 deep"), std::string::npos) << loops.err;
    ThimbleRun missing = runThimble(onPlayground((folder / "missing.play").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.play: is not a readable file"), std::string::npos) << missing.err;
}

TEST(ScriptPlayTest, WithoutScreenshotsAScreenshotLineWritesNothing) {
    auto folder = freshTempDir();
    std::string shot = (folder / "shots" / "shot.png").string();
    std::ofstream(folder / "shots.play") << "screenshot shots/shot.png\n";
    // The quiet run must come first: both runs name the same picture, and one left by the other
    // run would spoil the check that nothing was written. The line itself still passes.
    ThimbleRun quiet = runThimble(onPlayground((folder / "shots.play").string(), {"--no-screenshots"}));
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
    ThimbleRun shown = runThimble(onPlayground((folder / "shots.play").string()));
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The test never makes the shots folder, so the screenshot line has to create it.
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// A shared script can reach only its own folder: every way out fails its own line (the
// options line is line 1), and nothing beside the folder is read, moved or written.
TEST(ScriptFolderTest, EachWayOutOfTheScriptsFolderFailsItsLineAndTouchesNothingOutside) {
    const auto outside = freshTempDir();
    const auto folder = outside / "shared";
    std::filesystem::create_directories(folder);
    const std::string kept = "not settings, a grown-up's notes\n";
    std::ofstream(outside / "notes.txt") << kept;
    // If a script managed to play this one, its dump would be a file that no case expects.
    std::ofstream(outside / "other.play") << "dump stolen.json\n";
    // A path such as up/notes.txt has no ".." and is not absolute, yet it leads outside. Checking
    // the text of a path is not enough to catch it; the link has to be followed.
    std::filesystem::create_directory_symlink(outside, folder / "up");
    const std::string abs = outside.string();
    // Here `said` starts with ":1:" and is joined straight to the script's path, for both kinds of
    // failure.
    struct Case {
        std::string script;
        int status;
        std::string said;
    };
    // Commands fail with status 1 when their line runs, bad options with 2. --settings and
    // --assets are refused whatever path they give, and --settings is tried both with a space and
    // with "=". --settings-from may be used, but its path must stay in the folder.
    const Case cases[] = {
        {"dump " + abs + "/notes.txt\n", 1, ":1: dump " + abs + "/notes.txt: " + abs + "/notes.txt is not in the script's folder"},
        {"screenshot ../notes.png\n", 1, ":1: screenshot ../notes.png: ../notes.png leaves the script's folder"},
        {"dump up/notes.txt\n", 1, ":1: dump up/notes.txt: up/notes.txt leads out of the script's folder through a symbolic link"},
        {"screenshot up/shot.png\n", 1, ":1: screenshot up/shot.png: up/shot.png leads out of the script's folder through a symbolic link"},
        {"play ../other.play\n", 1, ":1: play ../other.play: ../other.play leaves the script's folder"},
        {"play " + abs + "/other.play\n", 1, ":1: play " + abs + "/other.play: " + abs + "/other.play is not in the script's folder"},
        {"play up/other.play\n", 1, ":1: play up/other.play: up/other.play leads out of the script's folder"},
        {"# options: --settings ../notes.txt\n", 2, ":1: a script's options cannot name --settings"},
        {"# options: --settings=" + abs + "/notes.txt\n", 2, ":1: a script's options cannot name --settings"},
        {"# options: --assets " + abs + "\n", 2, ":1: a script's options cannot name --assets"},
        {"# options: --settings-from ../notes.txt\n", 2, ":1: --settings-from: ../notes.txt leaves the script's folder"},
        {"# options: --settings-from=up/notes.txt\n", 2, ":1: --settings-from: up/notes.txt leads out of the script's folder"},
    };
    for (const Case& c : cases) {
        const std::string script = (folder / "try.play").string();
        // Each case overwrites the same file, while the folder and its link stay as they were.
        std::ofstream(script) << c.script;
        ThimbleRun r = runThimble(onPlayground(script));
        EXPECT_EQ(r.status, c.status) << c.script << r.err;
        EXPECT_NE(r.err.find(script + c.said), std::string::npos) << c.script << "\nwanted: " << c.said << "\n" << r.err;
    }
    // The names must match exactly: an extra one would be a file written outside, a missing one a
    // file moved or deleted.
    std::set<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) beside.insert(entry.path().filename().string());
    EXPECT_EQ(beside, (std::set<std::string>{"shared", "notes.txt", "other.play"}));
    // The names alone would not show that notes.txt was overwritten in place, so its text is
    // compared too.
    std::ifstream notes(outside / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), kept);

    // Inside the folder the same lines write where they say, and the command line still
    // chooses any settings file.
    std::ofstream(folder / "inside.play") << "dump state.json\nscreenshot shots/one.png\n";
    ThimbleRun inside = runThimble(onPlayground((folder / "inside.play").string()));
    EXPECT_EQ(inside.status, 0) << inside.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "state.json") && std::filesystem::exists(folder / "shots" / "one.png"));
    std::ofstream(folder / "plain.play") << "expect scene 0\n";
    // mine.txt lies outside the script's folder and does not exist yet. The run must still pass,
    // since the limit is on what a script may name, not on the person typing the command.
    ThimbleRun chosen = runThimble(onPlayground((folder / "plain.play").string(), {"--settings", (outside / "mine.txt").string()}));
    EXPECT_EQ(chosen.status, 0) << chosen.err;
}

}  // namespace
}  // namespace thimble::test
