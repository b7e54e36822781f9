/*
 * Loads the English texts and those of one chosen language into two maps, and answers each lookup
 * from the chosen one first. The helpers above the class decide which language code to ask for and
 * which codes may name a file. Faults go to the log and never stop the game: a language file that
 * fails is dropped whole, and a missing key is reported once.
 */
#include "platform/texts.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace thimble {

namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Without a hyphen, find gives npos and the whole code is kept.
std::string primary(const std::string& code) { return lowered(code.substr(0, code.find('-'))); }

std::filesystem::path fileOf(const std::filesystem::path& folder, const std::string& language) {
    return folder / (language + ".json");
}

// The file's texts into `out`; false with `error` naming the file (and the key) on a fault.
bool readTexts(const std::filesystem::path& file, std::map<std::string, std::string>& out, std::string& error) {
    nlohmann::json j;
    if (!readJsonFile(file, j, error)) return false;
    if (!j.is_object()) {
        error = file.string() + ": expected one object of key -> text, found " + j.type_name();
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            error = file.string() + ": \"" + key + "\": expected a text, found " + value.type_name();
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

}  // namespace

// Only letters, digits and hyphens pass, so a code cannot carry a path separator or a dot into
// fileOf. In "pt-BR" the head is "pt" and the one subtag "BR"; "pt-" is refused for its empty
// subtag.
bool isLanguageCode(const std::string& code) {
    size_t first = code.find('-');
    std::string head = code.substr(0, first);
    if (head.size() < 2 || head.size() > 3 || !std::all_of(head.begin(), head.end(), [](unsigned char c) { return std::isalpha(c); }))
        return false;
    for (size_t at = first; at != std::string::npos;) {
        size_t next = code.find('-', at + 1);
        std::string sub = code.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (sub.size() < 2 || sub.size() > 8 || !std::all_of(sub.begin(), sub.end(), [](unsigned char c) { return std::isalnum(c); }))
            return false;
        at = next;
    }
    return true;
}

// Each wish is tried in full, exact code and then same language, before the next one. With
// "fr_CA.UTF-8" and "de" wanted and "de" and "fr" available, the result is "fr", though "de" would
// match exactly.
std::string pickLanguage(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
    for (std::string want : preferred) {
        std::replace(want.begin(), want.end(), '_', '-');
        want = want.substr(0, want.find_first_of(".@"));  // "pt_BR.UTF-8", "de_DE@euro"
        // Returns the code as `available` spells it, since that spelling names the file.
        for (auto& have : available)
            if (lowered(have) == lowered(want)) return have;
        for (auto& have : available)
            if (primary(have) == primary(want)) return have;
    }
    return kBaseLanguage;
}

std::vector<std::string> textLanguages(const std::filesystem::path& folder) {
    std::vector<std::string> codes;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the list then holds
    // just what was found so far.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json" && isLanguageCode(p.stem().string())) codes.push_back(p.stem().string());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

Texts::Texts(const std::filesystem::path& folder, const std::string& language, Log& log)
    : folder_(folder), log_(&log) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return;  // a game of no words
    std::string error;
    if (!readTexts(fileOf(folder, kBaseLanguage), base_, error)) {
        log.error(error);
        // readTexts fills the map as it goes, so a fault halfway leaves earlier keys behind.
        // Clearing drops them, and the chosen language is still tried.
        base_.clear();
    }
    if (language == kBaseLanguage) return;
    if (!isLanguageCode(language)) {
        log.error("\"" + language + "\" is not a language code such as \"de\" or \"pt-BR\"; English is shown");
        return;
    }
    if (!readTexts(fileOf(folder, language), shown_, error)) {
        log.error(error + "; English is shown");
        shown_.clear();
        return;
    }
    // Set only once the file has been read whole, so language() names what is really shown.
    language_ = language;
}

// The result refers into the maps or to a static empty string, so it must not be kept longer than
// this object.
const std::string& Texts::text(const std::string& key) {
    if (auto it = shown_.find(key); it != shown_.end()) return it->second;
    auto it = base_.find(key);
    // The chosen language has already missed here, so with any language but English the key is
    // lacking even if English has it.
    bool lacking = language_ != kBaseLanguage || it == base_.end();
    // insert reports true only the first time, which limits the log to one error per key however
    // often a text is drawn.
    if (lacking && log_ && reported_.insert(key).second) {
        std::string file = fileOf(folder_, it == base_.end() ? kBaseLanguage : language_).string();
        log_->error(file + ": no text for \"" + key + "\"" + (it == base_.end() ? "" : "; the English one is shown"));
    }
    static const std::string none;
    return it == base_.end() ? none : it->second;
}

}  // namespace thimble
