/*
 * Holds the table of script commands and the strict readers their handlers use on a line's words.
 * Commands are registered under a unique name and looked up by it. A reader that meets a bad word
 * records the fault in the ScriptArgs and returns a usable fallback instead of throwing, so the
 * fault shows only through failed() and error().
 */
#include "platform/script_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace thimble {

namespace {

// Built on first call, so a registration made while other globals are still being initialised
// finds a ready table.
std::map<std::string, ScriptCommand>& table() {
    static std::map<std::string, ScriptCommand> t;
    return t;
}

// The whole word as a finite number; from_chars takes no '+', spaces, hex or locale.
std::optional<double> finite(const std::string& word) {
    double v = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string range(double min, double max) {
    std::ostringstream s;
    s << min << " to " << max;
    return s.str();
}

}  // namespace

std::string ScriptArgs::rest(size_t from) const {
    std::string s;
    for (size_t i = from; i < words_.size(); ++i) s += (i > from ? " " : "") + words_[i];
    return s;
}

void ScriptArgs::fail(const std::string& expected) {
    if (error_.empty()) error_ = expected;
}

bool ScriptArgs::isNumber(size_t i) const { return i < words_.size() && finite(words_[i]).has_value(); }

// The index must be below size(), since word() throws past the end. A bad word yields min, so the
// handler still gets a value within its range.
double ScriptArgs::number(size_t i, double min, double max) {
    auto v = finite(word(i));
    if (!v || *v < min || *v > max) {
        fail("expected a number from " + range(min, max) + ", got \"" + word(i) + "\"");
        return min;
    }
    return *v;
}

// The whole word must be consumed: "3.0" stops at the point and is refused, though number() takes
// it.
long long ScriptArgs::integer(size_t i, long long min, long long max) {
    const std::string& w = word(i);
    long long v = 0;
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (error != std::errc() || end != w.data() + w.size() || v < min || v > max) {
        fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got \"" + w +
             "\"");
        return min;
    }
    return v;
}

// False means either `no` or a bad word; only failed() tells them apart.
bool ScriptArgs::choice(size_t i, const char* yes, const char* no) {
    if (word(i) == yes) return true;
    if (word(i) != no) fail(std::string("expected ") + yes + " or " + no + ", got \"" + word(i) + "\"");
    return false;
}

bool registerScriptCommand(ScriptCommand command) {
    // Copied first, because emplace may move the command out even when the name is taken, and the
    // message below still needs it.
    std::string name = command.name;
    if (table().emplace(name, std::move(command)).second) return true;
    // Two parts of the game claiming one name is a build fault: say so before anything runs.
    std::fprintf(stderr, "thimble: the script command \"%s\" is registered twice\n", name.c_str());
    std::abort();
}

// The pointer stays good while later commands are added, as map entries do not move.
const ScriptCommand* findScriptCommand(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

const std::map<std::string, ScriptCommand>& scriptCommands() { return table(); }

}  // namespace thimble
