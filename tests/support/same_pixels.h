#pragma once
// Whether two SDL surfaces hold the very same pixels.
#include <SDL2/SDL.h>

#include <cstring>

namespace thimble::test {

inline bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

}  // namespace thimble::test
