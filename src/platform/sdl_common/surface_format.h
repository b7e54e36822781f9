#pragma once
// What a surface's pixel format says, read in this one place: SDL shares one format record
// among every surface of that format, on every thread (tests/tsan.supp names this function).
#include <SDL.h>

namespace thimble {

struct SurfaceFormat {
    Uint32 format = 0;  // an SDL_PIXELFORMAT_* value
    int bytesPerPixel = 0;
    Uint32 alphaMask = 0;
};

SurfaceFormat surfaceFormat(const SDL_Surface* surface);

}  // namespace thimble
