/*
 * Works out an SVG's size from the attributes of its root element. Both public functions run the
 * same measure step, one keeping the size and the other the reason for failure, so they agree on
 * which files are sound. Width and height are read first, and the viewBox fills in whichever of
 * them is absent or zero.
 */
#include "platform/svg_size.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace thimble {

namespace {

constexpr float kDpi = 96;
constexpr float kFontSize = 12;  // the rasteriser's default, for em and ex

// A length attribute in pixels; a percentage is left to the viewBox (0), as the rasteriser does.
std::optional<float> length(const tinyxml2::XMLElement& root, const char* name) {
    const char* text = root.Attribute(name);
    if (!text) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // No digits were read, as with "auto", so the attribute counts as absent.
    if (end == text) return std::nullopt;
    while (*end == ' ') ++end;
    // `pixels` is what one unit is worth: at 96 per inch, 12pt is 12 * 96 / 72 = 16 pixels.
    struct Unit {
        const char* name;
        float pixels;
    };
    static const Unit units[] = {{"", 1},
                                 {"px", 1},
                                 {"pt", kDpi / 72},
                                 {"pc", kDpi / 6},
                                 {"mm", kDpi / 25.4f},
                                 {"cm", kDpi / 2.54f},
                                 {"in", kDpi},
                                 {"em", kFontSize},
                                 {"ex", kFontSize * 0.52f},
                                 {"%", 0}};
    // The rest of the text must equal a unit exactly, case included: "2em" gives 24, while "2EM"
    // gives nullopt and so falls back to the viewBox.
    for (const Unit& u : units)
        if (std::strcmp(end, u.name) == 0) return v * u.pixels;
    return std::nullopt;
}

std::optional<SvgSize> viewBox(const tinyxml2::XMLElement& root) {
    const char* text = root.Attribute("viewBox");
    if (!text) return std::nullopt;
    std::string numbers(text);
    for (char& c : numbers)
        if (c == ',') c = ' ';
    std::istringstream in(numbers);
    float x = 0, y = 0, w = 0, h = 0;
    // A viewBox with fewer than four numbers, or with a side of zero or less, is treated as if
    // there were none.
    if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) return std::nullopt;
    return SvgSize{w, h};
}

// "" when `v` is a size a sprite may have (0 leaves it to the viewBox), else what is wrong.
std::string sizeProblem(const char* what, float v) {
    if (std::isfinite(v) && v >= 0 && v <= kLargestSvgSide) return "";
    std::ostringstream s;
    s << "has a " << what << " of " << v << " px: a sprite's size must be a finite number of pixels from 0 to "
      << kLargestSvgSide;
    return s.str();
}

// On success `problem` ends up empty, because each passing check below overwrites it with "".
// svgSizeProblem relies on that.
std::optional<SvgSize> measure(const std::string& text, std::string& problem) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = nullptr;
    if (doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS) root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "svg") != 0) {
        problem = "is not an SVG";
        return std::nullopt;
    }
    std::optional<SvgSize> box = viewBox(*root);
    float w = length(*root, "width").value_or(0), h = length(*root, "height").value_or(0);
    // The viewBox is checked even when width and height are both given, so an oversized one
    // refuses the file. The first fault found is the one reported.
    for (auto [what, v] : {std::pair{"width", w}, {"height", h}, {"viewBox width", box ? box->width : 0.0f},
                           {"viewBox height", box ? box->height : 0.0f}}) {
        problem = sizeProblem(what, v);
        if (!problem.empty()) return std::nullopt;
    }
    // Each side falls back on its own: width "2in" without a height, over a viewBox of 100 by 50,
    // gives 192 by 50.
    if (w <= 0) w = box ? box->width : 0;
    if (h <= 0) h = box ? box->height : 0;
    if (w <= 0 || h <= 0) {
        problem = "names no size (width and height, or a viewBox)";
        return std::nullopt;
    }
    return SvgSize{w, h};
}

}  // namespace

std::optional<SvgSize> svgNaturalSize(const std::string& text) {
    std::string ignored;
    return measure(text, ignored);
}

std::string svgSizeProblem(const std::string& text) {
    std::string problem;
    measure(text, problem);
    return problem;
}

}  // namespace thimble
