/*
 * Checks a surface's alpha once and records a fully opaque result as a marker in the texture's
 * user data, where knownOpaque() looks for it.
 */
#include "platform/sdl_common/texture_opacity.h"

#include <SDL.h>

#include "platform/sdl_common/surface_format.h"

namespace thimble {

namespace {

char opaqueMark;  // its address marks an opaque texture

bool everyPixelOpaque(SDL_Surface* s) {
    SurfaceFormat f = surfaceFormat(s);
    if (f.alphaMask == 0) return true;
    // A pixel size other than 4 bytes or a surface that needs locking counts as not opaque, so the
    // texture just goes unmarked.
    if (f.bytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f.alphaMask) != f.alphaMask) return false;
    }
    return true;
}

}  // namespace

void noteOpacity(SDL_Texture* texture, SDL_Surface* surface) {
    if (texture && surface && everyPixelOpaque(surface)) SDL_SetTextureUserData(texture, &opaqueMark);
}

bool knownOpaque(SDL_Texture* texture) { return texture && SDL_GetTextureUserData(texture) == &opaqueMark; }

}  // namespace thimble
