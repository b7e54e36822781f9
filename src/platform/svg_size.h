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

// nullopt when the text is not XML, its root is not <svg>, or it names no size.
std::optional<SvgSize> svgNaturalSize(const std::string& text);

}  // namespace thimble
