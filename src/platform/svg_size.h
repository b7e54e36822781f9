#pragma once
// The natural size of an SVG, read from its root element without rasterising it
// (the scene loader and the SDL sprites both use it):
// width and height in CSS pixels (96 per inch), falling back to the viewBox.
#include <optional>
#include <string>

namespace thimble {

struct SvgSize {
    float width = 0, height = 0;
};

// The largest side a sprite may have, in pixels: a size past it (or not finite) would reach the
// rasteriser's conversion to whole pixels unchecked.
constexpr float kLargestSvgSide = 8192;

// nullopt when the text is not XML, its root is not <svg>, it names no size, or a size is
// not a finite number of pixels from 0 to kLargestSvgSide.
std::optional<SvgSize> svgNaturalSize(const std::string& text);

// Why svgNaturalSize gives nullopt for `text` ("is not an SVG", "has a width of ..."), or "".
std::string svgSizeProblem(const std::string& text);

}  // namespace thimble
