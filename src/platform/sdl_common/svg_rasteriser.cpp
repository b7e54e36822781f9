#include "platform/sdl_common/svg_rasteriser.h"

#include <SDL_image.h>

namespace thimble {

SDL_Surface* rasteriseSvg(const std::string& bytes, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    return s;
}

}  // namespace thimble
