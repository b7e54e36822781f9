// The binary's command line and the start of a run, as a shell meets them.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_engine.h"
#include "support/thimble_process.h"

namespace thimble::test {
namespace {

// `said` is looked for as a substring of stderr, so a case may give only a telling piece of the
// message, as "excludes" does.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    std::string said;  // on stderr
};

// GoogleTest prints a failing case's parameter through this operator; without it the report would
// show the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const OptionCase& c) { return os << c.name; }

class BadOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(BadOptionTest, IsRefusedWithWhatWasWrong) {
    // Every case runs behind --headless, which is part of what is tested: RecordHeadless passes
    // only --record and still meets the rule that the two exclude each other.
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ThimbleRun r = runThimble(args);
    // Status 2 marks a refused command line, apart from the 0 of a run that ends well and the 128
    // plus number of one ended by a signal.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
}

// Values sit at or past the limits: 3 is one above the range 0 to 2, and 99999999999 does not fit
// in 32 bits. Paths here are relative, so they depend on the working directory of the run. A
// folder and a missing path get the same words, "is not a file".
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadOptionTest,
    ::testing::Values(
        OptionCase{"NetworkNotANumber", {"--network", "abc"}, "--network: abc is not a whole number from 0 to 2"},
        OptionCase{"NetworkOutOfRange", {"--network", "3"}, "--network: 3 is not a whole number from 0 to 2"},
        OptionCase{"SeedNotANumber", {"--seed", "abc"}, "--seed: abc is not a whole number"},
        OptionCase{"SeedInHex", {"--seed", "0x10"}, "--seed: 0x10 is not a whole number"},
        OptionCase{"SeedNegative", {"--seed", "-1"}, "--seed: -1 is not a whole number"},
        OptionCase{"StartNotANumber", {"--start", "abc"}, "--start: abc is not a whole number"},
        OptionCase{"StartOverflows", {"--start", "99999999999"}, "--start: 99999999999 is not a whole number"},
        OptionCase{"StartOutsideTheBuildList", {"--start", "12"}, "--start 12: the build list has no scene 12"},
        OptionCase{"MissingValue", {"--seed"}, "--seed: 1 required"},
        OptionCase{"EmptyScriptPath", {"--script", ""}, "--script: an empty path names no file"},
        OptionCase{"ScriptIsAFolder", {"--script", "tests"}, "--script: tests is not a file"},
        OptionCase{"ScriptMissing", {"--script", "no-such.play"}, "--script: no-such.play is not a file"},
        OptionCase{"SettingsTwice", {"--settings", "a.txt", "--settings-from", "README.md"}, "excludes"},
        OptionCase{"SettingsFromMissing", {"--settings-from", "no-such.txt"}, "--settings-from: no-such.txt is not a file"},
        OptionCase{"UnknownAdsMode", {"--ads", "sometimes"}, "unknown ads mode sometimes"},
        OptionCase{"AssetsMissing", {"--assets", "no-such-folder"}, "--assets"},
        OptionCase{"RecordHeadless", {"--record", "x.play"}, "--headless excludes --record"},
        OptionCase{"LanguageNotACode", {"--lang", "../fr"}, "--lang: ../fr is not a language code"},
        OptionCase{"UnknownOption", {"--fast"}, "--fast"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessStartTest, UsesAFreshTemporarySettingsFileAndSaysSoOnce) {
    ThimbleRun r = runThimble({"--headless"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "settings go to a fresh temporary file";
    ASSERT_NE(r.err.find(line), std::string::npos) << r.err;
    // The first and the last match are at the same place only if the line occurs exactly once.
    EXPECT_EQ(r.err.find(line), r.err.rfind(line));
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The settings store reads its file before anything else runs: its one error still shows.
TEST(HeadlessStartTest, ASettingsFileThatCannotBeUsedGivesOneErrorOnStderr) {
    // `make` puts the unusable thing at the path before the run starts. It is a plain function
    // pointer, so the lambdas below cannot capture anything.
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
        const char* said;
    };
    const Case cases[] = {
        {"damaged", [](const std::filesystem::path& f) { std::ofstream(f) << "not settings\n"; }, "was damaged"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        auto file = freshTempDir() / "settings.txt";
        c.make(file);
        ThimbleRun r = runThimble({"--headless", "--settings", file.string()});
        // A settings file that cannot be used is reported, yet the run still ends with success.
        EXPECT_EQ(r.status, 0) << c.what;
        // Counting the bare tag catches a second error of whatever wording, not just a repeat of
        // the expected one.
        EXPECT_EQ(count(r.err, "[error] "), 1u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("[error] Settings file " + file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

// The folder named on stderr in "settings go to a fresh temporary file, FOLDER/settings.txt (".
std::filesystem::path temporaryFolderIn(const std::string& err) {
    // Cuts out what lies between this prefix and the next " (", then drops the file name: "fresh
    // temporary file, /tmp/x/settings.txt (" gives /tmp/x. Without the prefix the result is an
    // empty path.
    const std::string before = "fresh temporary file, ";
    const size_t start = err.find(before);
    if (start == std::string::npos) return {};
    const size_t end = err.find(" (", start);
    return std::filesystem::path(err.substr(start + before.size(), end - start - before.size())).parent_path();
}

TEST(HeadlessStopTest, EveryCatchableEndingSignalStopsALongRunAndRemovesItsTemporaryFolder) {
    auto script = freshTempDir() / "long.play";
    std::ofstream(script) << "wait 3600\n";
    // SIGKILL is not in the list because no process can catch it, so no clean-up could run.
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) {
        ThimbleProcess p({"--headless", "--script", script.string()});
        // The signal must not come before the run has named its folder on stderr, since the folder
        // is read from that text.
        ASSERT_TRUE(p.waitForError("keeps them)")) << p.err();
        const std::filesystem::path folder = temporaryFolderIn(p.err());
        // Without this check the last expectation could pass for a folder that never existed. An
        // empty path from a missing line also stops here.
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << p.err();
        p.signal(number);
        // The shell's convention for a run ended by a signal: SIGINT, number 2, gives 130 and
        // SIGTERM, number 15, gives 143.
        EXPECT_EQ(p.wait(), 128 + number) << strsignal(number);
        EXPECT_NE(p.err().find("stopped by signal " + std::to_string(number)), std::string::npos) << p.err();
        EXPECT_FALSE(std::filesystem::exists(folder)) << strsignal(number) << " left " << folder;
    }
}

// SDL's own handlers turn the signal into a closed window: the game ends as when closed.
TEST(WindowStopTest, SigtermClosesTheWindowCleanly) {
    ThimbleProcess p({"--offscreen", "--start", "1", "--settings", (freshTempDir() / "settings.txt").string()});
    ASSERT_TRUE(p.waitForError("[info] "));  // the game runs, so SDL is set up
    p.signal(SIGTERM);
    // Here SIGTERM ends in status 0, not the 143 a headless run gives.
    EXPECT_EQ(p.wait(), 0) << p.err();
}

// The desktop asks the system for its languages (SDL reads LANG, then LANGUAGE); --lang wins.
// A recording names the language it was played in, so that its replay shows the same texts.
TEST(LanguageStartTest, TheSystemsPreferredLanguagePicksTheTextsUnlessLangIsGiven) {
    struct Case {
        const char *lang, *language;  // the environment's (nullptr: unset)
        std::vector<std::string> extra;
        std::string shown;
    };
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // In turn: a region is dropped when only the language has texts; "ja" is passed over and
    // pt_BR, the next in the list, is taken before fr; with nothing suitable the texts fall back
    // to "en"; --lang beats the system's choice.
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, {}, "de"},
        {nullptr, "ja:pt_BR:fr", {}, "pt-BR"},
        {"ja_JP.UTF-8", nullptr, {}, "en"},
        {"de_DE.UTF-8", nullptr, {"--lang", "hi"}, "hi"},
    };
    for (const Case& c : cases) {
        // A nullptr removes the variable, so that no value from the case before, or from the shell
        // that started the tests, decides the language.
        for (auto [name, value] : {std::pair{"LANG", c.lang}, std::pair{"LANGUAGE", c.language}})
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        const auto dir = freshTempDir();
        std::vector<std::string> args{"--offscreen", "--quit-after-first-frame", "--start", "1", "--settings",
                                      (dir / "settings.txt").string(), "--record", (dir / "play.play").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ThimbleRun r = runThimble(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string first = fileBytes(dir / "play.play");
        // Only the recording's first line carries the options; without a line break the whole text
        // is kept.
        first = first.substr(0, first.find('\n'));
        // The spaces on both sides make the code match as a whole word, so "de" would not be
        // satisfied by a longer code such as "de-AT".
        EXPECT_NE(first.find(" --lang " + c.shown + " "), std::string::npos) << c.shown << ": " << first;
    }
}

}  // namespace
}  // namespace thimble::test
