#pragma once
// The words a grown-up reads, one file per language under assets/texts ("en.json",
// "pt-BR.json", ...): a flat JSON object of key -> text. English holds every key; a
// language that lacks one shows the English text, and says so once.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"

namespace thimble {

inline constexpr const char* kBaseLanguage = "en";

// A code such as "de" or "pt-BR": letters, then subtags of letters and digits. Only such a
// code names a file.
bool isLanguageCode(const std::string& code);

// The first of `preferred` (most wanted first, "fr-CA" or "fr_CA") that `available` has, the
// same code or else the same language in another region; English when none is.
std::string pickLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available);

// The codes of the language files in `folder`, sorted.
std::vector<std::string> textLanguages(const std::filesystem::path& folder);

class Texts {
public:
    Texts() = default;
    // Reads English and `language` from `folder` (none: no texts at all). A file that cannot be read or is damaged
    // is one error in `log`; without that language, English is shown.
    Texts(const std::filesystem::path& folder, const std::string& language, Log& log);

    const std::string& language() const { return language_; }  // the language shown
    bool has(const std::string& key) const { return base_.count(key) != 0; }  // English has it
    // The text in the language shown; the English one (after one error naming the file and
    // key) when that file lacks it; "" for a key English lacks too.
    const std::string& text(const std::string& key);

private:
    std::filesystem::path folder_;
    std::string language_ = kBaseLanguage;
    std::map<std::string, std::string> base_, shown_;
    std::set<std::string> reported_;
    Log* log_ = nullptr;
};

}  // namespace thimble
