#pragma once
// Sprites: SVG files rasterised at the pixel size they are drawn at, so they stay
// crisp at any window size. Sizes are rounded up to steps of about 19 %, so a sprite
// that grows in a tween is rasterised a few times, not every frame. The port's sprite
// maker makes the pixels; this keeps the textures.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/sdl_common/sprite_maker.h"
#include "platform/sdl_common/texture_cache.h"

namespace thimble {

class SvgTextures {
public:
    // Sprites come from `folder`, made by `maker`.
    SvgTextures(std::filesystem::path folder, std::unique_ptr<SpriteMaker> maker);
    ~SvgTextures();
    // Textures come from this renderer, set before the first get(); want() may come before it.
    void drawWith(SDL_Renderer* renderer) { renderer_ = renderer; }

    using Sizes = std::vector<std::pair<std::string, Vec2>>;  // sprites at their pixel sizes

    // The texture of `file` at least w x h pixels (to be stretched to exactly that) when it is
    // made; nullptr when the file is missing or is not an SVG that can be drawn; none while it
    // is still to be made.
    std::optional<SDL_Texture*> find(const std::string& file, float w, float h);
    // What of these is not made yet, made now side by side: a frame that needs many (the
    // first one) waits for the longest of them only. With `standIns`, what a stand-in can
    // show for now is left to the look-ahead.
    void make(const Sizes& sprites, bool standIns = false);
    SDL_Texture* get(const std::string& file, float w, float h);  // found, else made alone
    // While `file` is not made at w x h: its texture at the nearest size made (larger first),
    // with w x h put first in the look-ahead's queue; nullptr when no size of it is made.
    SDL_Texture* standIn(const std::string& file, float w, float h);
    // The sprites the next scenes draw: queued for the maker's look-ahead and kept until
    // another list replaces this one.
    void want(const Sizes& sprites);
    // A scene took effect: a few frames on, what no frame since drew and want() does not name goes.
    void sweep() { textures_.sweep(); }
    void setKeepFrames(long long frames) { textures_.setKeepFrames(frames); }
    // Whether each of these has its texture, or can never be drawn.
    bool madeAll(const Sizes& sprites);
    // Turns the look-ahead's sprites into textures until `seconds` have passed (at least one).
    void prepareSome(double seconds);
    // Every queued sprite made into a texture now, so what a frame then makes is the same
    // however fast the look-ahead ran (for tests and measurements).
    void prepareAll();
    bool endFrame() { return textures_.endFrame(wanted_); }  // true when a sweep came
    long long rasterisations() const { return maker_->made(); }  // since start
    size_t held() const { return textures_.size(); }              // textures kept now
    void clear() { textures_.clear(); }

private:
    struct Source {
        std::string bytes;
        float width = 0, height = 0;  // natural size: the authored pixels
    };
    using Key = SpriteMaker::Key;
    const Source* source(const std::string& file);
    std::optional<Key> keyFor(const std::string& file, float w, float h);
    SpriteMaker::Job jobFor(const Key& key) const;
    void install(const Key& key, SDL_Surface* surface);  // frees the surface

    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path folder_;
    std::map<std::string, Source> sources_;  // a failed file is kept with zero size
    TextureCache<Key> textures_;
    std::set<Key> wanted_;
    std::vector<SpriteMaker::Job> lookingAhead_;  // what the look-ahead was last given, in order
    std::set<Key> unmakeable_;  // the rasteriser could not draw them
    std::unique_ptr<SpriteMaker> maker_;  // last: its jobs read the sources
};

}  // namespace thimble
