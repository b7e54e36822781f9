/*
 * Writes and reads settings text that ends in a line holding contentCheck() of everything before
 * it. Reading recomputes the check, drops the line and passes the rest, as it does a plain file,
 * through settingsProblem(). The caller's string is set only after all tests have passed.
 */
#include "app/settings_copy.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/content_check.h"
#include "platform/settings_store.h"

namespace thimble {

namespace {

constexpr std::string_view kCheck = "# check ";

bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.is_open() && !in.bad();
}

}  // namespace

bool writeSettingsCopy(const std::filesystem::path& settings, const std::filesystem::path& copy) {
    std::string text;
    if (!readText(settings, text)) return false;
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << text << kCheck << contentCheck(text) << "\n";
    // Closing flushes the buffer, so a late write failure still shows in the result.
    out.close();
    return bool(out);
}

std::string readSettingsCopy(const std::filesystem::path& file, bool needsCheck, std::string& settings) {
    std::string text;
    if (!readText(file, text)) return "it cannot be read";
    // The search skips the final newline: for the lines "ab" and "cd" (size 6) it starts at 4,
    // finds 2 and gives 3. With no earlier newline, npos + 1 wraps to 0.
    const std::size_t last = text.size() < 2 ? 0 : text.rfind('\n', text.size() - 2) + 1;
    const std::string_view lastLine = std::string_view(text).substr(last);
    if (lastLine.substr(0, kCheck.size()) == kCheck) {
        const std::string_view body = std::string_view(text).substr(0, last);
        if (lastLine != std::string(kCheck) + contentCheck(body) + "\n") {
            return "the settings copy was changed: its check does not match";
        }
        text.resize(last);
    } else if (needsCheck) {
        return "the settings copy has no check line: it was cut or changed";
    }
    if (std::string problem = settingsProblem(text); !problem.empty()) return "the settings are damaged (" + problem + ")";
    settings = std::move(text);
    return "";
}

}  // namespace thimble
