// Texts drawn with the game's fonts: Devanagari goes to its own face and is shaped, so
// consonants join into conjuncts instead of standing apart with a visible virama.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json_text.h"
#include "platform/sdl_common/text_textures.h"
#include "platform/text_script.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Every word of the Hindi texts that holds a virama joins its consonants (a conjunct, a half
// form or a reph), in both faces.
TEST(TextTextures, DevanagariConjunctsAreJoinedNarrowerThanTheirLettersApart) {
    TextTextures texts(test::gameAssets() / "fonts");
    nlohmann::json hindi;
    std::string error;
    ASSERT_TRUE(readJsonFile(test::gameAssets() / "texts" / "hi.json", hindi, error)) << error;
    const std::string virama = "्", zwnj = "\u200C";  // a zero-width non-joiner asks for the letters apart
    std::set<std::string> words;
    for (auto& [key, text] : hindi.items()) {
        std::istringstream in(text.get<std::string>());
        for (std::string w; in >> w;)
            if (w.find(virama) != std::string::npos) words.insert(w);
    }
    ASSERT_GT(words.size(), 5u);
    ASSERT_EQ(texts.missingLetters("क" + zwnj, false), U"");
    for (const std::string& joined : words) {
        std::string apart = joined;
        for (size_t at = apart.find(virama); at != std::string::npos; at = apart.find(virama, at + 1))
            apart.insert(at + virama.size(), zwnj);
        for (bool bold : {false, true}) {
            int w = texts.size(joined, bold, 60, 0).first, wApart = texts.size(apart, bold, 60, 0).first;
            EXPECT_GT(w, 0) << joined;
            EXPECT_LT(w, wApart) << joined << (bold ? " bold" : "");
        }
    }
}

TEST(TextTextures, EachScriptIsDrawnWithItsOwnFace) {
    TextTextures texts(test::gameAssets() / "fonts");
    EXPECT_EQ(scriptOf("Für Erwachsene"), Script::Latin);
    EXPECT_EQ(scriptOf("7 × 6 = ?"), Script::Latin);
    EXPECT_EQ(scriptOf("लोड हो रहा है..."), Script::Devanagari);
    EXPECT_EQ(texts.missingLetters("Para adultos", true), U"");
    EXPECT_EQ(texts.missingLetters("बड़ों के लिए", true), U"");
    // Latin letters in a Devanagari text would be boxes: the faces do not mix.
    EXPECT_EQ(texts.missingLetters("बड़ों Thimble", false), U"Thimble");
}

void collectStrings(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    for (auto& item : j)
        if (j.is_structured()) collectStrings(item, out);
}

// The fonts are cut to the game's letters: any string of a language, scene or prefab file
// (a component may show one, as the grown-up check shows its question) keeps all of its own.
TEST(TextTextures, TheCutFontsHoldEveryLetterOfTheGamesFiles) {
    TextTextures texts(test::gameAssets() / "fonts");
    std::set<std::string> all;
    for (const char* folder : {"texts", "scenes", "prefabs"})
        for (auto& entry : std::filesystem::directory_iterator(test::gameAssets() / folder)) {
            nlohmann::json j;
            std::string error;
            ASSERT_TRUE(readJsonFile(entry.path(), j, error)) << error;
            collectStrings(j, all);
        }
    ASSERT_GT(all.size(), 100u);
    for (const std::string& s : all)
        for (bool bold : {false, true}) EXPECT_EQ(texts.missingLetters(s, bold), U"") << s;
}

}  // namespace
}  // namespace thimble
