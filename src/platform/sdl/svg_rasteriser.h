#pragma once
// SVG documents rasterised into surfaces, several side by side on worker threads where
// the platform has them (a browser page has one thread: there they are made in turn).
// Surfaces only: the renderer's own thread turns them into textures.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/sprite_disk_cache.h"

namespace thimble {

struct SvgJob {
    const std::string* bytes = nullptr;         // the document, kept alive by the caller
    int width = 0;                              // pixels; the height keeps the document's aspect ratio
    const SpriteDiskCache* cache = nullptr;     // read first, and given what is made; none: always made
};

// nullptr when the document cannot be drawn.
SDL_Surface* rasteriseSvg(const std::string& bytes, int width);
// The job's pixels from its cache, else rasterised (and then kept in the cache).
SDL_Surface* makeSprite(const SvgJob& job);
// One surface (or nullptr) per job, in the jobs' order, once every job is done.
std::vector<SDL_Surface*> rasteriseSvgs(const std::vector<SvgJob>& jobs);

}  // namespace thimble
