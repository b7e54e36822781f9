/*
 * Checks that dresses kept in the settings store come back unchanged and in order, and that
 * records which cannot be read are moved aside without harming the others. A generator builds
 * dresses from the game's real sprite names; the tests add them through the wardrobe and compare
 * what it loads. Damaged records bypass the wardrobe and go straight into the store as integer
 * keys. The fixture's wardrobe, store and log belong together, so errors raised by loading can be
 * counted in that log.
 */
#include "frame/wardrobe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/log.h"
#include "platform/posix/posix_settings_files.h"
#include "platform/settings_store.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> errors(const Log& log) {
    std::vector<std::string> found;
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Error) found.push_back(line.text);
    return found;
}

// Sorted because a directory is listed in no set order: with a fixed seed, the same index then
// picks the same sprite on every machine.
std::vector<std::string> gameSprites() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(test::gameAssets() / "sprites"))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The part names include slashes and dots on purpose, since dots also separate the fields of a
// stored key. About a third of the parts are left out, so a dress may even have none and consist
// of its road alone.
KeptDress randomDress(std::mt19937& random, const std::vector<std::string>& sprites) {
    static const std::vector<std::string> kParts = {"Skirt", "Skirt/Pallu", "Skirt/Lace", "Bodice", "Saree",
                                                    "Saree/Pleats", "Pattern", "Necklace", "Odd name.with.dots"};
    // Whole steps of 1/255, because each part's tint is kept as one integer and the tests compare
    // dresses for exact equality.
    auto byte = [&] { return float(std::uniform_int_distribution<int>(0, 255)(random)) / 255.f; };
    KeptDress dress;
    dress.road = std::uniform_int_distribution<int>(0, Wardrobe::kRoads - 1)(random);
    for (const std::string& part : kParts) {
        if (random() % 3 == 0) continue;
        PartLook look;
        // The range starts at -1, which stands for a part without a picture; 0 and up index the
        // sprite list.
        const int pick = std::uniform_int_distribution<int>(-1, int(sprites.size()) - 1)(random);
        look.sprite = pick < 0 ? std::string() : sprites[pick];
        look.tint = {byte(), byte(), byte(), byte()};
        look.shown = random() % 2 == 0;
        dress.parts[part] = look;
    }
    return dress;
}

// The order of the members matters: they are built from top to bottom, and the store takes the
// file, files and log above it, as the wardrobe takes the store.
class WardrobeTest : public ::testing::Test {
protected:
    fs::path file_ = test::freshTempDir() / "settings.txt";
    PosixSettingsFiles files_;
    Log log_;
    SettingsStore store_{file_, files_, log_};
    Wardrobe wardrobe_{store_, log_, test::gameAssets() / "sprites"};
    std::vector<std::string> sprites_ = gameSprites();
};

TEST_F(WardrobeTest, RandomDressesReadBackEqualNewestFirstAndOnlyTheNewestTwelveStay) {
    // A new seed each run widens what is covered; the trace prints it on failure, so that it can
    // be put here to replay the same dresses.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<KeptDress> added;
    for (int i = 0; i < 40; ++i) {
        added.push_back(randomDress(random, sprites_));
        wardrobe_.add(added.back());
        // Read back through a store opened afresh from the file, as the next start reads it.
        Log log;
        SettingsStore reopened(file_, files_, log);
        const std::vector<KeptDress> kept = Wardrobe(reopened, log, test::gameAssets() / "sprites").load();
        const std::size_t expected = std::min<std::size_t>(added.size(), Wardrobe::kKept);
        ASSERT_EQ(kept.size(), expected);
        // Newest first: with 15 dresses added, kept[0] must equal added[14] and kept[1] must equal
        // added[13].
        for (std::size_t k = 0; k < expected; ++k) ASSERT_EQ(kept[k], added[added.size() - 1 - k]) << "dress " << k;
        ASSERT_TRUE(errors(log).empty()) << errors(log)[0];
    }
    std::set<std::string> records;
    // "Wardrobe." is 9 characters long, so the search starts at the record's number:
    // "Wardrobe.12.Skirt.tint" is cut to "Wardrobe.12", and the set counts records, not keys.
    for (const auto& [key, value] : store_.values()) records.insert(key.substr(0, key.find('.', 9)));
    EXPECT_EQ(records.size(), std::size_t(Wardrobe::kKept)) << "the oldest records leave the store";
}

// The store holds integers, so a sprite's name is kept as a code. If two sprites shared one, both
// would read back under the same name and one of them would fail here.
TEST_F(WardrobeTest, EveryGameSpriteHasAPictureCodeOfItsOwn) {
    std::mt19937 random(7);
    for (const std::string& sprite : sprites_) {
        KeptDress dress;
        dress.parts["Part"] = {sprite, {1, 1, 1, 1}, true};
        wardrobe_.add(dress);
        ASSERT_EQ(wardrobe_.load().front(), dress) << sprite;
    }
}

struct DamagedRecord {
    const char* what;
    std::map<std::string, int> keys;
    // It may also be a key that is absent, such as a missing road, or the part's prefix when one
    // of its fields is lacking.
    const char* namedKey;  // the key the error names
};

// Numbers used here must differ from those add() gives the two sound dresses, or a row would
// overwrite part of one.
const DamagedRecord kDamagedRecords[] = {
    {"a road that does not exist", {{"Wardrobe.50.road", 2}}, "Wardrobe.50.road"},
    {"a field this version never writes", {{"Wardrobe.50.road", 0}, {"Wardrobe.50.Skirt.glow", 1}}, "Wardrobe.50.Skirt.glow"},
    {"a picture that is not among the sprites",
     {{"Wardrobe.50.road", 0}, {"Wardrobe.50.Skirt.sprite", 12345}, {"Wardrobe.50.Skirt.tint", -1}, {"Wardrobe.50.Skirt.shown", 1}},
     "Wardrobe.50.Skirt.sprite"},
    {"shown neither 0 nor 1",
     {{"Wardrobe.50.road", 1}, {"Wardrobe.50.Skirt.sprite", 0}, {"Wardrobe.50.Skirt.tint", -1}, {"Wardrobe.50.Skirt.shown", 7}},
     "Wardrobe.50.Skirt.shown"},
    {"a part without its tint", {{"Wardrobe.50.road", 1}, {"Wardrobe.50.Skirt.sprite", 0}, {"Wardrobe.50.Skirt.shown", 1}},
     "Wardrobe.50.Skirt"},
    {"no road", {{"Wardrobe.50.Skirt.sprite", 0}, {"Wardrobe.50.Skirt.tint", -1}, {"Wardrobe.50.Skirt.shown", 1}},
     "Wardrobe.50.road"},
    {"a number with a leading zero", {{"Wardrobe.050.road", 0}}, "Wardrobe.050.road"},
    {"a number that is not one", {{"Wardrobe.x.road", 0}}, "Wardrobe.x.road"},
    {"a record without fields", {{"Wardrobe.50", 0}}, "Wardrobe.50"},
};

// WardrobeTest is already a Test, so only the parameter interface is added to it.
class DamagedWardrobeTest : public WardrobeTest, public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(DamagedWardrobeTest, IsSetAsideWithOneErrorNamingTheKeyAndTheRestStays) {
    std::mt19937 random(3);
    const KeptDress older = randomDress(random, sprites_), newer = randomDress(random, sprites_);
    wardrobe_.add(older);
    wardrobe_.add(newer);
    store_.SetInt("Privacy", 1);
    store_.SetInts(GetParam().keys);

    // Loading is what moves the damaged record, so it has to come before the checks on the store
    // below.
    EXPECT_EQ(wardrobe_.load(), (std::vector<KeptDress>{newer, older}));
    const std::vector<std::string> logged = errors(log_);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(GetParam().namedKey), std::string::npos) << logged[0];
    // The record moves as a whole, its sound fields too: "Wardrobe.50.road" becomes
    // "WardrobeAside.50.road" with the same value.
    for (const auto& [key, value] : GetParam().keys) {
        EXPECT_FALSE(store_.HasKey(key)) << key;
        EXPECT_EQ(store_.GetInt("WardrobeAside." + key.substr(9)), value) << "kept aside: " << key;
    }
    EXPECT_EQ(store_.GetInt("Privacy"), 1);

    // Set aside once: the next start reads the rest without a word, and a new dress is newest.
    EXPECT_EQ(wardrobe_.load().size(), 2u);
    const KeptDress newest = randomDress(random, sprites_);
    wardrobe_.add(newest);
    EXPECT_EQ(wardrobe_.load(), (std::vector<KeptDress>{newest, newer, older}));
    EXPECT_EQ(errors(log_).size(), 1u);
}

// Named by index because the descriptions contain spaces, which test names may not: case4 is the
// part without its tint.
INSTANTIATE_TEST_SUITE_P(Records, DamagedWardrobeTest, ::testing::ValuesIn(kDamagedRecords),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(WardrobeTest, ClearEmptiesTheWardrobeAndWhatWasSetAsideButNothingElse) {
    std::mt19937 random(5);
    wardrobe_.add(randomDress(random, sprites_));
    // Road 9 does not exist, so the load below sets this record aside and clear() has both kinds
    // of key to remove.
    store_.SetInt("Wardrobe.77.road", 9);
    wardrobe_.load();
    store_.SetInt("Privacy", 2);
    wardrobe_.clear();
    EXPECT_TRUE(wardrobe_.load().empty());
    // Comparing the whole store also catches any leftover key of the wardrobe's own.
    EXPECT_EQ(store_.values(), (std::map<std::string, int>{{"Privacy", 2}}));
}

}  // namespace
}  // namespace thimble
