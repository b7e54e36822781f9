#pragma once
// Sprites: SVG files rasterised at the pixel size they are drawn at, so they stay
// crisp at any window size. Sizes are rounded up to steps of about 19 %, so a sprite
// that grows in a tween is rasterised a few times, not every frame.
#include <SDL.h>

#include <filesystem>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"

#include "platform/sdl/sprite_disk_cache.h"
#ifndef __EMSCRIPTEN__
#include <memory>

#include "platform/sdl/svg_background.h"
#endif
#include "platform/sdl/texture_cache.h"

namespace thimble {

class SvgTextures {
public:
    // Sprites come from `folder`; `diskCache` keeps them rasterised between runs (empty: not kept).
    SvgTextures(std::filesystem::path folder, std::filesystem::path diskCache = {});
    ~SvgTextures();  // a sprite in progress is finished first
    // Textures come from this renderer, set before the first get(); want() may come before it.
    void drawWith(SDL_Renderer* renderer) { renderer_ = renderer; }

    using Sizes = std::vector<std::pair<std::string, Vec2>>;  // sprites at their pixel sizes

    // A texture of `file` at least w x h pixels, to be stretched to exactly that;
    // nullptr when the file is missing or is not an SVG that can be drawn. When it has
    // to be made, so is every sprite `alsoDrawn` gives that is not made yet, side by
    // side: a frame that needs many (the first one) waits for the longest of them only (and
    // for one the worker is making, after making the rest).
    SDL_Texture* get(const std::string& file, float w, float h, const std::function<Sizes()>& alsoDrawn = {});
    // The sprites the next scenes draw: queued to be rasterised (on a worker thread where
    // there are threads) and kept until another list replaces this one.
    void want(const Sizes& sprites);
    // A scene took effect: a few frames on, what no frame since drew and want() does not name goes.
    void sweep() { textures_.sweep(); }
    // Turns queued sprites into textures until `seconds` have passed: with a worker thread
    // those it finished (never waiting for one in progress), else rasterised here (at
    // least one while any wait).
    void prepareSome(double seconds);
    // Every queued sprite made into a texture now, so what a frame then makes is the same
    // however fast the worker ran (for tests and measurements).
    void prepareAll();
    bool endFrame() { return textures_.endFrame(wanted_); }  // true when a sweep came
    long long rasterisations() const;  // since start: what the frames and the look-ahead cost
    size_t held() const { return textures_.size(); }              // textures kept now
    void clear() { textures_.clear(); }

private:
    struct Source {
        std::string bytes;
        float width = 0, height = 0;  // natural size: the authored pixels
    };
    using Key = std::pair<std::string, int>;  // file and rasterised width
    const Source* source(const std::string& file);
    std::optional<Key> keyFor(const std::string& file, float w, float h);
    SDL_Texture* rasterise(const Key& key);
    void rasteriseTogether(const Key& first, const Sizes& others);
    SDL_Texture* upload(SDL_Surface* surface);  // frees the surface
    void install(const Key& key, SDL_Surface* surface);  // frees the surface

    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path folder_;
    SpriteDiskCache disk_;
    std::map<std::string, Source> sources_;  // a failed file is kept with zero size
    TextureCache<Key> textures_;
    std::set<Key> wanted_;
    long long rasterisations_ = 0;  // on this thread
#ifdef __EMSCRIPTEN__
    std::deque<Key> queue_;
#else
    using Finished = std::deque<std::pair<Key, SDL_Surface*>>;
    Finished::iterator finishedAt(const Key& key);
    std::optional<SDL_Surface*> takeFinished(const Key& key);
    Finished finished_;  // made by the worker, not yet textures
    std::unique_ptr<SvgBackground> background_;  // last: it reads the sources and the disk cache
#endif
};

}  // namespace thimble
