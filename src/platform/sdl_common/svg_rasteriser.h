#pragma once
// An SVG document rasterised into a surface, at a width of pixels (the height keeps the
// document's aspect ratio). Any thread may call it.
#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace thimble {

SDL_Surface* rasteriseSvg(const std::string& bytes, int width);  // nullptr when it cannot be drawn

// A large sprite made a few rows at a time, for a port that makes sprites between its frames.
// SvgRows::of gives none when the root element is not the plain kind (width, height and a
// viewBox of the same aspect, in pixels); the whole document is then made at once.
class SvgRows {
public:
    static std::optional<SvgRows> of(const std::string& bytes, int width);
    int width() const { return width_; }    // of the whole, as rasteriseSvg(bytes, width) makes it
    int height() const { return height_; }
    // Rows [top, top + count) of the whole, drawn into the same rows of `into` (a surface of
    // the whole's size and SDL_PIXELFORMAT_RGBA32); false when they could not be drawn.
    bool draw(int top, int count, SDL_Surface* into) const;

private:
    const std::string* bytes_ = nullptr;
    size_t tagBegin_ = 0, tagEnd_ = 0;  // the root element's start tag, to its closing '>'
    std::vector<std::pair<std::string, std::string>> attributes_;  // its own
    float docWidth_ = 0, docHeight_ = 0, viewX_ = 0, viewY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
    int asked_ = 0;    // the width asked for
    float scale_ = 0;  // pixels per document pixel, as the rasteriser takes it
    int width_ = 0, height_ = 0;
};

}  // namespace thimble
