/*
 * Copies three fields of a surface's format into a value that outlives it.
 */
#include "platform/sdl_common/surface_format.h"

namespace thimble {

SurfaceFormat surfaceFormat(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return {f->format, f->BytesPerPixel, f->Amask};
}

}  // namespace thimble
