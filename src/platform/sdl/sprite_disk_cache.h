#pragma once
// Rasterised sprites kept in the user's cache folder between runs, so a later start reads
// its first scene's pixels instead of rasterising them again. A file is named by the SVG's
// content, the width and the rasteriser's version, and holds its own check: one that is
// damaged, cut short, stale or of another layout is ignored (and written again).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace thimble {

class SpriteDiskCache {
public:
    explicit SpriteDiskCache(std::filesystem::path folder);  // an empty folder keeps nothing

    // The pixels kept for `svg` rasterised `width` wide; nullptr when none are sound.
    SDL_Surface* load(const std::string& svg, int width) const;
    // Keeps them; a folder that cannot be written keeps nothing, and says nothing.
    void store(const std::string& svg, int width, const SDL_Surface* pixels) const;
    std::filesystem::path fileFor(const std::string& svg, int width) const;

private:
    std::filesystem::path folder_;
};

}  // namespace thimble
