// The words a grown-up reads: the language picked from the device's list, English behind
// every missing or damaged piece, one error naming the file (and key) for each fault.
#include <fstream>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/json_text.h"
#include "platform/texts.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct Pick {
    std::vector<std::string> preferred;
    std::string expected;
};

// The order of the wishes comes before an exact match: for {"es-MX", "fr"} the plain "es" wins
// although "fr" matches letter for letter.
TEST(Texts, PicksTheFirstPreferredLanguageItHasOrEnglish) {
    const std::vector<std::string> have{"de", "en", "es", "fr", "hi", "pt-BR"};
    const Pick cases[] = {
        {{}, "en"},
        {{"fr"}, "fr"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt_BR.UTF-8"}, "pt-BR"},   // a POSIX locale name
        {{"pt-PT"}, "pt-BR"},         // the same language from another region
        {{"pt"}, "pt-BR"},
        {{"PT-br"}, "pt-BR"},
        {{"de_AT@euro"}, "de"},
        {{"es-MX", "fr"}, "es"},
        {{"ja", "ko-KR", "hi-IN"}, "hi"},  // the first one it has, further down the list
        {{"ja", "zh-Hans"}, "en"},
        {{"en-GB", "fr"}, "en"},
        {{""}, "en"},
    };
    for (const Pick& c : cases) {
        std::string shown;
        for (auto& p : c.preferred) shown += p + " ";
        EXPECT_EQ(pickLanguage(c.preferred, have), c.expected) << shown;
    }
}

// The code becomes part of a file path, so separators and dots must be refused; "../en" would
// otherwise lead out of the texts folder.
TEST(Texts, OnlyALanguageCodeNamesAFile) {
    for (const char* good : {"en", "hi", "pt-BR", "zh-Hans-CN", "ast"}) EXPECT_TRUE(isLanguageCode(good)) << good;
    for (const char* bad : {"", "e", "english", "../en", "en/..", "pt-", "pt--BR", "-BR", "pt_BR", "de.json", "en-a"})
        EXPECT_FALSE(isLanguageCode(bad)) << bad;
}

class TextFiles : public ::testing::Test {
protected:
    void write(const std::string& code, const std::string& json) { std::ofstream(dir / (code + ".json")) << json; }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Set up anew with each test's fixture object, so files of one test never show in another.
    // Texts receives both the folder and the log from here.
    std::filesystem::path dir = test::freshTempDir();
    Log log;
};

TEST_F(TextFiles, AKeyTheLanguageLacksShowsInEnglishWithOneErrorNamingFileAndKey) {
    write("en", R"({"menu.play": "Play", "menu.quit": "Leave?"})");
    write("fr", R"({"menu.play": "Jouer"})");
    Texts texts(dir, "fr", log);
    EXPECT_EQ(texts.language(), "fr");
    EXPECT_EQ(texts.text("menu.play"), "Jouer");
    EXPECT_EQ(texts.text("menu.quit"), "Leave?");
    // Asked a second time on purpose: the same gap must not be logged again, as the count below
    // shows.
    EXPECT_EQ(texts.text("menu.quit"), "Leave?");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], (dir / "fr.json").string() + ": no text for \"menu.quit\"; the English one is shown");
    // Neither language has this key, so the error names the English file, the last place searched.
    EXPECT_EQ(texts.text("menu.none"), "");
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1], (dir / "en.json").string() + ": no text for \"menu.none\"");
    // A key that only English has counts as present.
    EXPECT_TRUE(texts.has("menu.quit"));
    EXPECT_FALSE(texts.has("menu.none"));
}

// One fault of a language file; the name becomes part of the test's name.
struct BadFile {
    const char* name;
    std::string code, json;  // what is written for `code` ("" writes nothing)
    const char* expected;    // a piece of the one error
};

class DamagedTextFile : public TextFiles, public ::testing::WithParamInterface<BadFile> {};

// One fault discards the whole file: the language reported is English, not the damaged one with
// English filling its gaps. The single error must name the fault and also say what is shown
// instead.
TEST_P(DamagedTextFile, IsOneErrorAndEnglishIsShown) {
    write("en", R"({"menu.play": "Play"})");
    const BadFile& c = GetParam();
    if (!c.json.empty()) write(c.code, c.json);
    Texts texts(dir, c.code, log);
    EXPECT_EQ(texts.language(), "en");
    EXPECT_EQ(texts.text("menu.play"), "Play");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(c.expected), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("English is shown"), std::string::npos) << errors()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedTextFile,
    ::testing::Values(
        BadFile{"NoFile", "de", "", "de.json"},
        BadFile{"NotJson", "de", "{\"menu.play\": \"Spielen\",\n oops}", "de.json: line 2, column 2"},
        BadFile{"NotAnObject", "de", R"(["Spielen"])", "de.json: expected one object of key -> text, found array"},
        BadFile{"NestedObject", "de", R"({"menu": {"play": "Spielen"}})", "de.json: \"menu\": expected a text, found object"},
        BadFile{"NumberForText", "de", R"({"menu.play": 3})", "de.json: \"menu.play\": expected a text, found number"},
        BadFile{"NotACode", "../en", "", "\"../en\" is not a language code"}),
    [](const auto& info) { return std::string(info.param.name); });

// "notes.json" has the right ending but no language code for a name, and "fr.txt" has the code but
// the wrong ending. The result is sorted, not in the order of writing.
TEST_F(TextFiles, ListsTheLanguagesItHasFilesFor) {
    for (const char* code : {"en", "pt-BR", "de"}) write(code, "{}");
    write("notes", "{}");
    std::ofstream(dir / "fr.txt") << "{}";
    EXPECT_EQ(textLanguages(dir), (std::vector<std::string>{"de", "en", "pt-BR"}));
}

// Every language the game ships has each English key, so no parent meets a stray English line.
TEST(Texts, EveryShippedLanguageHasEveryKey) {
    std::filesystem::path folder = test::gameAssets() / "texts";
    std::vector<std::string> codes = textLanguages(folder);
    // A new language has to be added to this list as well, so one shipped by accident is noticed.
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "en", "es", "fr", "hi", "pt-BR"}));
    Log log;
    for (auto& code : codes) {
        Texts texts(folder, code, log);
        EXPECT_EQ(texts.language(), code);
        nlohmann::json en;
        std::string error;
        ASSERT_TRUE(readJsonFile(folder / "en.json", en, error)) << error;
        for (auto& [key, value] : en.items()) EXPECT_FALSE(texts.text(key).empty()) << code << " " << key;
    }
    // This is the check that finds an untranslated key. text() falls back to English and so is not
    // empty even then, but the fallback logs an error.
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace thimble
