#pragma once
// Sprites: SVG files rasterised at the pixel size they are drawn at, so they stay
// crisp at any window size. Sizes are rounded up to steps of about 19 %, so a sprite
// that grows in a tween is rasterised a few times, not every frame.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/texture_cache.h"

namespace thimble {

class SvgTextures {
public:
    SvgTextures(SDL_Renderer* renderer, std::filesystem::path folder);

    // A texture of `file` at least w x h pixels, to be stretched to exactly that;
    // nullptr when the file is missing or is not an SVG that can be drawn.
    SDL_Texture* get(const std::string& file, float w, float h);
    void endFrame() { textures_.endFrame(); }
    void clear() { textures_.clear(); }

private:
    struct Source {
        std::string bytes;
        float width = 0, height = 0;  // natural size: the authored pixels
    };
    const Source* source(const std::string& file);
    SDL_Texture* rasterise(const Source& src, int width);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::string, Source> sources_;  // a failed file is kept with zero size
    TextureCache<std::pair<std::string, int>> textures_;
};

}  // namespace thimble
