#pragma once
// An SVG document rasterised into a surface, at a width of pixels (the height keeps the
// document's aspect ratio). Any thread may call it.
#include <SDL.h>

#include <string>

namespace thimble {

SDL_Surface* rasteriseSvg(const std::string& bytes, int width);  // nullptr when it cannot be drawn

}  // namespace thimble
