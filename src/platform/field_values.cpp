/*
 * Turns one JSON value into the typed value a field wants, or throws a LoadFault through Where at
 * the first thing wrong. The number readers test in a fixed order: the JSON type, then whether the
 * value fits the C++ type, then the rule, so the message names the most basic fault. Vectors and
 * colour arrays send the parts they are given through readFloat, so a part gets the same checks as
 * a lone number. Nothing is kept between calls; readString alone looks outside its value, at the
 * files under the assets folder.
 */
#include "platform/field_values.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene_loader.h"
#include "platform/svg_size.h"

namespace thimble {

using nlohmann::json;

namespace {

// Nine significant digits without trailing zeros: 0.5 prints as 0.5 and 1 as 1, where
// std::to_string would give 1.000000.
std::string show(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// " from 0 to 1", " of at least 0", or nothing for a rule that allows every value.
std::string rangeOf(const Rule& r) {
    // A bound left at the double's own limit means no bound on that side, so within(0, 1) gives
    // both words and atLeast(0) only the lower one.
    bool low = r.min > std::numeric_limits<double>::lowest(), high = r.max < std::numeric_limits<double>::max();
    if (low && high) return " from " + show(r.min) + " to " + show(r.max);
    if (low) return " of at least " + show(r.min);
    if (high) return " of at most " + show(r.max);
    return {};
}

// Both ends are allowed values: with within(0, 1), 0 and 1 pass and 1.01 fails. The message quotes
// the JSON as authored, not the converted number.
void checkRule(double v, const json& j, const Where& w, const Rule& rule, const char* kind) {
    if (v < rule.min || v > rule.max) w.fail(std::string("expected ") + kind + rangeOf(rule) + ", found " + j.dump());
}

}  // namespace

void Where::wrongType(const char* wanted, const json& got) const {
    fail(std::string("expected ") + wanted + ", found " + got.type_name());
}

bool readBool(const json& j, const Where& w) {
    if (!j.is_boolean()) w.wrongType("true or false", j);
    return j.get<bool>();
}

int readInt(const json& j, const Where& w, const Rule& rule) {
    if (!j.is_number()) w.wrongType("a whole number", j);
    if (!j.is_number_integer()) w.fail("expected a whole number, found " + j.dump());
    // Checked as the JSON library holds it, so a value too large never wraps.
    bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= unsigned(INT_MAX)
                                       : j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX;
    if (!fits) w.fail(j.dump() + " is too large for a whole number (" + show(INT_MIN) + " to " + show(INT_MAX) + ")");
    int v = j.get<int>();
    checkRule(v, j, w, rule, "a whole number");
    return v;
}

float readFloat(const json& j, const Where& w, const Rule& rule) {
    if (!j.is_number()) w.wrongType("a number", j);
    double v = j.get<double>();
    // Tested as a double, because narrowing a double beyond the float range is undefined: 1e39
    // stops here. The negated form also turns away NaN, for which both comparisons are false.
    if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
        w.fail(j.dump() + " is too large for a number (at most " + show(std::numeric_limits<float>::max()) + " either way)");
    checkRule(v, j, w, rule, "a number");
    return float(v);
}

Vec2 readVec2(const json& j, const Where& w, const Rule& rule) {
    if (j.is_number()) {
        float v = readFloat(j, w, rule);
        return {v, v};
    }
    if (!j.is_array() || j.size() != 2) w.fail("expected [x, y], found " + j.dump());
    return {readFloat(j[0], w, rule), readFloat(j[1], w, rule)};
}

Vec3 readVec3(const json& j, const Where& w, const Rule& rule) {
    // With two entries z becomes 0 without being held against the rule, since nobody authored it.
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) w.fail("expected [x, y] or [x, y, z], found " + j.dump());
    return {readFloat(j[0], w, rule), readFloat(j[1], w, rule), j.size() == 3 ? readFloat(j[2], w, rule) : 0.0f};
}

Rgba readColour(const json& j, const Where& w) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The length is tested first, so s[0] is not read from an empty string. Once this passes,
        // std::stoul below has hex digits alone to read and cannot throw.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) w.fail("expected a colour like \"#FF6F61\" or \"#FF6F61CC\", found \"" + s + "\"");
        // "#FF6F61" gives 0xFF6F61, split by the shifts into 255, 111 and 97, then divided by 255
        // into 1, 0.435 and 0.380. Alpha is 255, opaque, when its two digits are absent.
        unsigned rgb = unsigned(std::stoul(s.substr(1, 6), nullptr, 16));
        unsigned a = s.size() == 9 ? unsigned(std::stoul(s.substr(7, 2), nullptr, 16)) : 255u;
        return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, float(a) / 255};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        w.fail("expected a colour \"#RRGGBB\" or [r, g, b, a], found " + j.dump());
    Rule unit = within(0, 1);
    return {readFloat(j[0], w, unit), readFloat(j[1], w, unit), readFloat(j[2], w, unit),
            j.size() == 4 ? readFloat(j[3], w, unit) : 1.0f};
}

std::string readString(const json& j, const Where& w, const Rule& rule, const std::filesystem::path& assets) {
    if (!j.is_string()) w.wrongType("a string", j);
    std::string s = j.get<std::string>();
    if (s.empty() || rule.names == Asset::None) return s;
    std::error_code ec;
    // A width of 0 or less means no usable size. Then the file is looked at again, just to tell a
    // missing sprite from one whose size cannot be read.
    if (rule.names == Asset::Sprite && spriteNaturalSize(assets, s).x <= 0) {
        if (!std::filesystem::is_regular_file(assets / "sprites" / s, ec)) w.fail("sprite \"" + s + "\" is missing");
        std::ifstream in(assets / "sprites" / s, std::ios::binary);
        w.fail("sprite \"" + s + "\" " + svgSizeProblem(std::string{std::istreambuf_iterator<char>(in), {}}));
    }
    if (rule.names == Asset::Sound && !std::filesystem::is_regular_file(assets / "sounds" / s, ec))
        w.fail("sound \"" + s + "\" is missing");
    return s;
}

}  // namespace thimble
