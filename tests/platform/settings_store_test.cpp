/*
 * Runs SettingsStore against real files in a fresh folder and judges it by what a second store
 * reads back from disk. Separate Log objects tell errors of the writing store from those of the
 * reopened one, and a fault should log a single error however many calls meet it. The later tests
 * fork: one child is killed at a random moment while it writes, and two children write the same
 * file at once. Pipes carry the confirmed progress or the start signal between the processes, so
 * the parent knows which values must have survived.
 */
#include "platform/settings_store.h"

#include "frame/wardrobe.h"
#include "platform/log.h"
#include "platform/posix/posix_settings_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace thimble {
namespace {

namespace fs = std::filesystem;

// Keeps only Error lines, in log order, so lines of other levels never disturb the counts the
// tests compare.
std::vector<std::string> errors(const Log& log) {
    std::vector<std::string> found;
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error) found.push_back(line.text);
    }
    return found;
}

// Binary mode keeps bytes such as \r and \0 as they are. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The unnamed stream is destroyed at the end of the statement, so
// the bytes are flushed and the file is closed before a store opens it.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The mask drops the file type bits: a regular file's 0100600 becomes 0600. A failed stat gives 0,
// which no expected mode equals, so an absent path fails the check.
mode_t permissions(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

// Every test gets a fresh folder of its own; the store's file lives in it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test::freshTempDir();
        file_ = folder_ / "settings.txt";
    }

    // Looks at the test folder itself, not below it, and matches the infix anywhere in the name.
    // Directory order is unspecified, so the result is sorted.
    std::vector<fs::path> filesNamed(const std::string& infix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().find(infix) != std::string::npos) found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    PosixSettingsFiles files_;
    fs::path folder_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, KeepsEveryKeyAcrossReopen) {
    // The keys hold characters that mean something in the file: '=' ends a key, a newline ends a
    // line and % starts an escape. Stored raw, "percent%41" could come back as "percentA". INT_MIN
    // and INT_MAX are the ends of the range a value may have.
    const std::map<std::string, int> written = {
        {"Privacy", 2},          {"ConsentSet", 0},     {"REWARDED12", 12},   {"with space", -7},
        {"eq=uals", 1},          {"new\nline", 2},      {"percent%41", 3},    {"", 4},
        {"tab\tand\r", 5},       {"\x7f", 6},           {"caf\xc3\xa9", 7},   {"min", INT_MIN},
        {"max", INT_MAX},
    };
    Log log;
    {
        SettingsStore store(file_, files_, log);
        for (const auto& [key, value] : written) store.SetInt(key, value);
        // Ends on the 2 that `written` expects, so the comparison after reopening also shows that
        // the later value replaced the earlier ones.
        store.SetInt("Privacy", 1);
        store.SetInt("Privacy", 2);
    }
    Log reopenLog;
    SettingsStore reopened(file_, files_, reopenLog);
    EXPECT_EQ(reopened.values(), written);
    EXPECT_TRUE(errors(log).empty());
    EXPECT_TRUE(errors(reopenLog).empty());
    EXPECT_TRUE(filesNamed(".tmp.").empty());
}

// Zero is both a legal value and what an absent key reads as, so HasKey is the only way to tell
// the two apart, also after a reload.
TEST_F(SettingsStoreTest, AbsentKeyReadsZeroAndStoredZeroIsPresent) {
    Log log;
    SettingsStore store(file_, files_, log);
    EXPECT_EQ(store.GetInt("IsWeRated"), 0);
    EXPECT_FALSE(store.HasKey("IsWeRated"));
    EXPECT_FALSE(fs::exists(file_)) << "reading alone writes nothing";

    store.SetInt("ConsentSet", 0);
    EXPECT_TRUE(store.HasKey("ConsentSet"));
    EXPECT_FALSE(store.HasKey("IsWeRated"));
    // Opened while the first store still lives: a value must be on disk once SetInt returns, not
    // when the store is destroyed.
    SettingsStore reopened(file_, files_, log);
    EXPECT_TRUE(reopened.HasKey("ConsentSet"));
    EXPECT_EQ(reopened.GetInt("ConsentSet"), 0);
    EXPECT_TRUE(errors(log).empty());
}

TEST_F(SettingsStoreTest, WritesAPrivateFileInAPrivateFolder) {
    const fs::path nested = folder_ / "share" / "thimble" / "settings.txt";
    const mode_t previous = ::umask(0);  // the modes must not depend on a lenient umask
    Log log;
    // Neither "share" nor "thimble" exists yet, so the store has to create both folders as well as
    // the file. The umask belongs to the whole process and is put back before the checks.
    SettingsStore store(nested, files_, log);
    store.SetInt("Privacy", 1);
    ::umask(previous);
    EXPECT_EQ(permissions(nested), 0600u);
    EXPECT_EQ(permissions(folder_ / "share" / "thimble"), 0700u);
    EXPECT_EQ(permissions(folder_ / "share"), 0700u);
    // Pins the exact format: a header line with the version, then key=value, with a newline after
    // the last line too.
    EXPECT_EQ(readBytes(nested), "thimble-settings 1\nPrivacy=1\n");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The content is a std::string because some cases hold NUL bytes.
struct DamagedCase {
    const char* name;
    std::string content;
};

class DamagedSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Damage must cost no bytes: the old content moves whole to a ".damaged-" file, and the one error
// names both paths so that a person can find it.
TEST_P(DamagedSettingsTest, IsSetAsideLoggedOnceAndTheStoreStartsEmpty) {
    const std::string damaged = GetParam().content;
    writeBytes(file_, damaged);
    Log log;
    SettingsStore store(file_, files_, log);

    const std::vector<std::string> logged = errors(log);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(file_.string()), std::string::npos) << logged[0];
    EXPECT_TRUE(store.values().empty());
    const std::vector<fs::path> asides = filesNamed(".damaged-");
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(readBytes(asides[0]), damaged);
    EXPECT_NE(logged[0].find(asides[0].string()), std::string::npos) << logged[0];

    // The damaged file has left the path, so this write starts a new one. Reopening must find just
    // this key, and the file set aside must stay as it was.
    store.SetInt("Privacy", 1);
    Log reopenLog;
    SettingsStore reopened(file_, files_, reopenLog);
    EXPECT_EQ(reopened.values(), (std::map<std::string, int>{{"Privacy", 1}}));
    EXPECT_TRUE(errors(reopenLog).empty());
    EXPECT_EQ(readBytes(asides[0]), damaged);
}

// Each content breaks one rule of the format, and one bad line condemns the whole file. 2147483648
// and -2147483649 lie one past either end of a 32-bit int. The two contents with \0 pass their
// length, since the string would otherwise stop at the first NUL: 19 bytes of header plus 11 of
// "Pri\0vacy=1\n" make 30.
const DamagedCase kDamagedCases[] = {
    {"Empty", ""},
    {"NoHeader", "Privacy=1\n"},
    {"OtherVersion", "thimble-settings 2\nPrivacy=1\n"},
    {"HeaderWithCarriageReturn", "thimble-settings 1\r\nPrivacy=1\r\n"},
    {"LineWithoutEquals", "thimble-settings 1\nPrivacy\n"},
    {"EmptyLine", "thimble-settings 1\n\nPrivacy=1\n"},
    {"WordValue", "thimble-settings 1\nPrivacy=abc\n"},
    {"EmptyValue", "thimble-settings 1\nPrivacy=\n"},
    {"ValueWithTrailingText", "thimble-settings 1\nPrivacy=1x\n"},
    {"ValueWithSpace", "thimble-settings 1\nPrivacy= 1\n"},
    {"FractionValue", "thimble-settings 1\nPrivacy=1.5\n"},
    {"ValueTooLarge", "thimble-settings 1\nPrivacy=2147483648\n"},
    {"ValueTooSmall", "thimble-settings 1\nPrivacy=-2147483649\n"},
    {"CutOffLastLine", "thimble-settings 1\nPrivacy=1\nIsWeRa"},
    {"RepeatedKey", "thimble-settings 1\nPrivacy=1\nPrivacy=2\n"},
    {"BadEscape", "thimble-settings 1\nPriv%zzacy=1\n"},
    {"ShortEscape", "thimble-settings 1\nPrivacy%4=1\n"},
    {"RawControlByteInKey", std::string("thimble-settings 1\nPri\0vacy=1\n", 30)},
    {"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
};

INSTANTIATE_TEST_SUITE_P(Contents, DamagedSettingsTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// Two damaged files in a row, set aside by the same process within moments, need two different
// names; a repeated name would lose the first content.
TEST_F(SettingsStoreTest, NeverReplacesAnEarlierSetAsideFile) {
    const std::string first = "first damage\n";
    const std::string second = "second damage\n";
    Log log;
    writeBytes(file_, first);
    { SettingsStore store(file_, files_, log); }
    writeBytes(file_, second);
    { SettingsStore store(file_, files_, log); }

    EXPECT_EQ(errors(log).size(), 2u);
    std::vector<std::string> kept;
    for (const fs::path& aside : filesNamed(".damaged-")) kept.push_back(readBytes(aside));
    // The names of the files set aside promise no order here, so the contents are sorted before
    // they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
}

// A folder at the file's path can be neither read nor replaced as a settings file. Opening and
// both writes run into it, yet together they log one error.
TEST_F(SettingsStoreTest, ADirectoryInPlaceOfTheFileIsNeverTouched) {
    fs::create_directories(file_);
    writeBytes(file_ / "keep.txt", "precious");
    Log log;
    SettingsStore store(file_, files_, log);
    store.SetInt("Privacy", 1);
    store.SetInt("IsWeRated", 1);

    const std::vector<std::string> logged = errors(log);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(file_.string()), std::string::npos) << logged[0];
    EXPECT_EQ(store.GetInt("Privacy"), 1) << "values live on in memory";
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(readBytes(file_ / "keep.txt"), "precious");
    EXPECT_TRUE(filesNamed(".tmp.").empty());
    EXPECT_TRUE(filesNamed(".damaged-").empty());
}

TEST_F(SettingsStoreTest, AFileWithoutReadPermissionIsNeverOverwritten) {
    const std::string original = "thimble-settings 1\nPrivacy=2\n";
    writeBytes(file_, original);
    fs::permissions(file_, fs::perms::none);
    // A user such as root passes the access check whatever the mode, and then the store would
    // simply read the file and there would be nothing to test.
    if (::access(file_.c_str(), R_OK) == 0) GTEST_SKIP() << "this user reads the file regardless of its mode";
    Log log;
    SettingsStore store(file_, files_, log);
    // The folder is still writable, so the system would let a new file be renamed over the
    // unreadable one. The store itself has to hold back, or the settings in it would be lost.
    store.SetInt("Privacy", 1);

    EXPECT_EQ(errors(log).size(), 1u);
    EXPECT_EQ(store.GetInt("Privacy"), 1);
    // Without read permission readBytes would return an empty string, so the mode is restored
    // before the comparison.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file_), original);
}

TEST_F(SettingsStoreTest, StrayTemporaryFilesAreIgnoredAndDeadOnesRemoved) {
    writeBytes(file_, "thimble-settings 1\nPrivacy=1\n");
    // A child that exits at once supplies the id of a process that is gone. It has to be reaped
    // first, because an exited child still counts as existing until its parent waits for it. _exit
    // keeps the child from running the test program's own cleanup.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const fs::path deadTemporary = folder_ / ("settings.txt.tmp." + std::to_string(dead));
    const fs::path liveTemporary = folder_ / "settings.txt.tmp.1";  // init never dies
    writeBytes(deadTemporary, "thimble-settings 1\nPriv");
    writeBytes(liveTemporary, "garbage");

    Log log;
    // Opening alone does the tidying, as nothing is written in this test. The process id at the
    // end of the name decides: the dead writer's file goes, the one of process 1 stays.
    SettingsStore store(file_, files_, log);
    EXPECT_EQ(store.values(), (std::map<std::string, int>{{"Privacy", 1}}));
    EXPECT_TRUE(errors(log).empty());
    EXPECT_FALSE(fs::exists(deadTemporary));
    EXPECT_TRUE(fs::exists(liveTemporary)) << "a running writer's file is left alone";
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsValuesInMemoryAndLogsOnce) {
    const fs::path sub = folder_ / "sub";
    const fs::path file = sub / "settings.txt";
    Log log;
    SettingsStore store(file, files_, log);
    store.SetInt("Privacy", 1);

    // A plain file now stands where the folder was, so the path below it can be neither opened nor
    // created. The next two writes both fail and share one error.
    fs::remove_all(sub);
    writeBytes(sub, "a file where the folder was");
    store.SetInt("ConsentSet", 1);
    store.SetInt("IsWeRated", 1);
    EXPECT_EQ(errors(log).size(), 1u);
    EXPECT_EQ(store.GetInt("ConsentSet"), 1);

    fs::remove(sub);
    // With the obstacle gone, this write must recreate the folder and carry the two values that
    // failed before it. Privacy has to return as well: its file vanished with the folder, and that
    // must not count as a deletion of the key.
    store.SetInt("REWARDED3", 3);
    EXPECT_EQ(errors(log).size(), 1u);
    Log reopenLog;
    SettingsStore reopened(file, files_, reopenLog);
    EXPECT_EQ(reopened.values(),
              (std::map<std::string, int>{{"Privacy", 1}, {"ConsentSet", 1}, {"IsWeRated", 1}, {"REWARDED3", 3}}));
}

constexpr int kDressEvery = 8;  // every 8th write also keeps a dress in the wardrobe

// A dress that tells which write kept it: its skirt's tint spells round and index.
KeptDress dressOf(int round, int index) {
    // The stamp is cut into three bytes, one per colour channel. Round 2, index 300 gives 8492, so
    // red is 0, green 33 and blue 44. The index must stay below 4096, or it would run into the
    // round.
    const int stamp = round * 4096 + index;
    KeptDress dress;
    dress.road = index % 2;
    dress.parts["Skirt"] = {"", {float((stamp >> 16) & 255) / 255.f, float((stamp >> 8) & 255) / 255.f,
                                 float(stamp & 255) / 255.f, 1}, true};
    return dress;
}

// Reverses dressOf. Rounding undoes the small float error of dividing by 255, so green 33 and blue
// 44 give 33 * 256 + 44 = 8492 again.
int stampOf(const KeptDress& dress) {
    const Rgba t = dress.parts.at("Skirt").tint;
    return int(std::lround(t.r * 255)) << 16 | int(std::lround(t.g * 255)) << 8 | int(std::lround(t.b * 255));
}

// The child stores `slots` keys over and over, and now and then a dress, and reports each
// index once its writes have returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int slots, int reportFd) {
    Log log;
    PosixSettingsFiles files;
    SettingsStore store(file, files, log);
    Wardrobe wardrobe(store, log, {});
    // There is no way out but the parent's SIGKILL or a failed report. With 64 slots, index 70
    // overwrites slot 6.
    for (int index = 0;; ++index) {
        store.SetInt("round" + std::to_string(round) + ".slot" + std::to_string(index % slots), index);
        if (index % kDressEvery == 0) wardrobe.add(dressOf(round, index));
        // Reported last, so an index in the pipe vouches for both the slot and the dress. A write
        // this small is atomic on a pipe, so the parent never reads part of an index.
        if (::write(reportFd, &index, sizeof index) != sizeof index) ::_exit(1);
    }
}

TEST_F(SettingsStoreTest, AKillMidWriteLosesNoConfirmedValue) {
    constexpr int kRounds = 10;
    constexpr int kSlots = 64;
    // The seed is shown with a failure and fixes the kill counts, though the exact moment of each
    // kill still depends on timing.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // What the file held after the round before, without the wardrobe's keys; later kills must
    // leave it unchanged.
    std::map<std::string, int> earlierRounds;
    int dressesConfirmed = 0;

    for (int round = 0; round < kRounds; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeUntilKilled(file_, round, kSlots, report[1]);
        }
        ::close(report[1]);

        // Kill after a random number of confirmed writes, while the child is still writing.
        const int killAfter = std::uniform_int_distribution<int>(1, 300)(random);
        // The last index read from the pipe, -1 for none. With killAfter 3 the first loop stops at
        // index 2.
        int confirmed = -1;
        int index = 0;
        while (confirmed + 1 < killAfter && ::read(report[0], &index, sizeof index) == sizeof index) confirmed = index;
        ::kill(child, SIGKILL);
        // Once the child is reaped no report can be added, and the second loop collects those
        // still in the pipe, which count as confirmed too. It ends because the parent closed its
        // own writing end; otherwise the read would wait for ever.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(report[0], &index, sizeof index) == sizeof index) confirmed = index;
        ::close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die mid-run, status " << status;
        ASSERT_GE(confirmed, 0);

        Log log;
        SettingsStore reopened(file_, files_, log);
        const std::vector<KeptDress> kept = Wardrobe(reopened, log, {}).load();
        ASSERT_TRUE(errors(log).empty()) << errors(log)[0];
        ASSERT_TRUE(filesNamed(".damaged-").empty());
        // The newest dress is the last one confirmed, or the one in flight; none is half kept.
        const int lastDress = confirmed - confirmed % kDressEvery;
        // Dresses come with every 8th index: confirmed 21 makes 16 the last dress. After confirmed
        // 23 the child was busy with 24, so dress 24 may be there without a report.
        const int newest = stampOf(kept.at(0));
        EXPECT_TRUE(newest == round * 4096 + lastDress ||
                    ((confirmed + 1) % kDressEvery == 0 && newest == round * 4096 + confirmed + 1))
            << "newest dress " << newest << ", confirmed " << confirmed;
        const bool inFlightKept = (confirmed + 1) % kDressEvery == 0 && newest == round * 4096 + confirmed + 1;
        // Indices 0, 8 and 16 make 16 / 8 + 1 = 3 dresses. The sum runs over all rounds, and the
        // wardrobe holds at most kKept of them.
        dressesConfirmed += lastDress / kDressEvery + 1 + (inFlightKept ? 1 : 0);
        EXPECT_EQ(kept.size(), std::size_t(std::min(dressesConfirmed, Wardrobe::kKept)));
        // Strictly falling stamps show newest first and no dress twice, across rounds as well,
        // since a later round has the larger stamps.
        for (std::size_t k = 1; k < kept.size(); ++k) EXPECT_LT(stampOf(kept[k]), stampOf(kept[k - 1]));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const int stamp = stampOf(kept[k]);
            // Builds the whole dress again from its stamp, so a mix of two dresses or a lost field
            // shows up.
            EXPECT_EQ(kept[k], dressOf(stamp / 4096, stamp % 4096)) << "dress " << k;
        }
        for (const auto& [key, value] : earlierRounds) EXPECT_EQ(reopened.GetInt(key), value) << key;
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::string key = "round" + std::to_string(round) + ".slot" + std::to_string(slot);
            // The write in flight at the kill may or may not have landed; everything confirmed has.
            const int inFlight = confirmed + 1;
            const bool inFlightHere = inFlight % kSlots == slot;
            // This slot had no confirmed write in this round. With confirmed 5, slot 6 may hold
            // the unreported 6, while slot 7 must be absent.
            if (slot > confirmed) {
                EXPECT_TRUE(!reopened.HasKey(key) || (inFlightHere && reopened.GetInt(key) == inFlight)) << key;
                continue;
            }
            // Steps back to the newest confirmed index of this slot: with confirmed 70, slot 5
            // gives 70 - 65 % 64 = 69 and slot 10 gives 70 - 60 = 10.
            const int lastConfirmed = confirmed - (confirmed - slot) % kSlots;
            const int stored = reopened.GetInt(key);
            EXPECT_TRUE(stored == lastConfirmed || (inFlightHere && stored == inFlight))
                << key << " holds " << stored << ", last confirmed " << lastConfirmed;
        }
        earlierRounds = reopened.values();
        std::erase_if(earlierRounds, [](const auto& entry) { return entry.first.starts_with("Wardrobe"); });  // the oldest dresses go
    }
}

// Two stores opened on one file before either writes, as two windows of a double launch.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersKeysAndTheLastWriterOfAKeyWins) {
    writeBytes(file_, "thimble-settings 1\nPrivacy=1\nREWARDED2=2\n");
    Log log;
    // Both stores have loaded Privacy and REWARDED2 here, so a store that wrote out just its own
    // memory would undo the other's changes.
    SettingsStore first(file_, files_, log), second(file_, files_, log);
    first.SetInt("REWARDED3", 3);
    second.SetInt("IsWeRated", 1);
    first.SetInt("Shared", 1);
    second.SetInt("Shared", 2);
    second.DeleteKey("REWARDED2");
    // One call stores Worn and removes IsWeRated, which is why the latter is not expected below.
    second.SetInts({{"Worn", 7}}, {"IsWeRated"});
    first.SetInt("ConsentSet", 1);  // writes again without bringing back the key or the value it had
    first.DeleteKey("Privacy");
    const std::map<std::string, int> expected{{"REWARDED3", 3}, {"Worn", 7}, {"Shared", 2}, {"ConsentSet", 1}};
    EXPECT_EQ(first.values(), expected);
    Log reopenLog;
    EXPECT_EQ(SettingsStore(file_, files_, reopenLog).values(), expected);
    EXPECT_TRUE(errors(log).empty() && errors(reopenLog).empty());
}

// Each writer stores a key of its own every round and a scratch key it removes at the end;
// both start together and write as fast as they can.
[[noreturn]] void writeRounds(const fs::path& file, const std::string& name, int rounds, int goFd) {
    char go = 0;
    // Waits until the parent sends a byte, so both children open the store at about the same time.
    // The exit code tells the parent what went wrong: 3 for no start byte, 2 for a logged error.
    if (::read(goFd, &go, 1) != 1) ::_exit(3);
    Log log;
    PosixSettingsFiles files;
    SettingsStore store(file, files, log);
    for (int round = 0; round < rounds; ++round) {
        store.SetInt(name + ".round" + std::to_string(round), round);
        store.SetInt(name + ".scratch", round);
    }
    // The other writer may still be running and must not bring this key back with its own next
    // write.
    store.DeleteKey(name + ".scratch");
    ::_exit(errors(log).empty() ? 0 : 2);
}

TEST_F(SettingsStoreTest, TwoGamesWritingAtOnceLoseNoKey) {
    constexpr int kRounds = 150;
    const std::vector<std::string> writers{"left", "right"};
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const std::string& name : writers) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            writeRounds(file_, name, kRounds, go[0]);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    // Both children read from the same pipe and take one byte each, hence two.
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    Log log;
    SettingsStore reopened(file_, files_, log);
    EXPECT_TRUE(errors(log).empty());
    // 2 writers times 150 rounds make exactly 300 keys, so a lost key or a leftover scratch key
    // changes the count.
    EXPECT_EQ(reopened.values().size(), writers.size() * kRounds);
    for (const std::string& name : writers) {
        EXPECT_FALSE(reopened.HasKey(name + ".scratch"));
        for (int round = 0; round < kRounds; ++round) {
            const std::string key = name + ".round" + std::to_string(round);
            // Round 0 stores 0, which an absent key reads as well, so HasKey has to be asked too.
            EXPECT_TRUE(reopened.HasKey(key) && reopened.GetInt(key) == round) << key << " was lost";
        }
    }
}

}  // namespace
}  // namespace thimble
