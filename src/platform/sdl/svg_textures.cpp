/*
 * Turns SVG files into textures at rounded-up widths and keeps them under file and width. keyFor()
 * loads a source on first use and picks the width; a key with no texture yet is taken from the
 * worker's results or rasterised on the calling thread. want() names what comes next, and
 * prepareSome() turns what is ready into textures. Where there is a worker, it reads the source
 * bytes and the disk cache through pointers, so both must outlive it.
 */
#include "platform/sdl/svg_textures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/svg_size.h"
#include "platform/sdl/svg_rasteriser.h"
#include "platform/sdl/texture_opacity.h"
#include "platform/sdl/warn_once.h"

namespace thimble {

namespace {

constexpr int kMaxSide = 4096;

// Rounds a pixel width up to the next step of 2^(1/4).
int bucketWidth(float w) {
    if (w <= 1) return 1;
    // The small subtraction keeps a width that is already on a step there: a rounding error in
    // log2 could otherwise lift 128 from step 28 to 29, which is 153 pixels. For 100, log2 times 4
    // is about 26.6, so step 27 gives 2^6.75, rounded up to 108.
    float step = std::ceil(std::log2(w) * 4 - 1e-4f);
    return std::min(kMaxSide, int(std::ceil(std::exp2(step / 4))));
}

}  // namespace

SvgTextures::SvgTextures(std::filesystem::path folder, std::filesystem::path diskCache)
    : folder_(std::move(folder)), disk_(std::move(diskCache)) {
#ifndef __EMSCRIPTEN__
    background_ = std::make_unique<SvgBackground>();
#endif
}

SvgTextures::~SvgTextures() {
#ifndef __EMSCRIPTEN__
    // The worker goes first, since its jobs point into sources_ and disk_.
    background_.reset();
    // Surfaces taken from the worker but never uploaded belong to this object.
    for (auto& [key, surface] : finished_) SDL_FreeSurface(surface);
#endif
}

long long SvgTextures::rasterisations() const {
#ifdef __EMSCRIPTEN__
    return rasterisations_;
#else
    // Sprites read from the disk cache count too on this thread: the counter rises before
    // makeSprite() looks there.
    return rasterisations_ + background_->made();
#endif
}

const SvgTextures::Source* SvgTextures::source(const std::string& file) {
    auto [it, fresh] = sources_.try_emplace(file);
    // Jobs keep pointers to these bytes while other files are added; that works because std::map
    // never moves its entries and a source is not changed after its first load.
    Source& src = it->second;
    if (fresh) {
        std::ifstream in(folder_ / file, std::ios::binary);
        src.bytes.assign(std::istreambuf_iterator<char>(in), {});
        // IMG_LoadSizedSVG_RW keeps the aspect ratio, so learn it once from the root element.
        if (std::optional<SvgSize> natural = svgNaturalSize(src.bytes)) {
            src.width = std::ceil(natural->width);  // whole pixels, as the rasteriser rounds them
            src.height = std::ceil(natural->height);
        }
        if (src.width <= 0 || src.height <= 0) {
            src.bytes.clear();
            warnOnce("sprite not found or unreadable: " + file);
        }
    }
    return src.width > 0 ? &src : nullptr;
}

SDL_Texture* SvgTextures::upload(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    // Reads the pixels, so it has to come before the surface is freed.
    noteOpacity(t, surface);
    SDL_FreeSurface(surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void SvgTextures::install(const Key& key, SDL_Surface* surface) {
    // A failed surface or upload stores nothing, so the key stays missing and a later get() tries
    // again.
    if (SDL_Texture* t = upload(surface)) textures_.put(key, t);
}

SDL_Texture* SvgTextures::rasterise(const Key& key) {
    ++rasterisations_;
    install(key, makeSprite({&sources_.at(key.first).bytes, key.second, &disk_}));
    return textures_.find(key);
}

void SvgTextures::rasteriseTogether(const Key& first, const Sizes& others) {
    std::vector<Key> keys, later;  // later: being made on the worker, waited for last
    auto add = [&](const Key& key) {
#ifndef __EMSCRIPTEN__
        // Asked before takeFinished(), which would wait for a sprite in progress and hold up the
        // ones that can be made meanwhile.
        if (background_->making(key)) {
            later.push_back(key);
            return;
        }
        if (std::optional<SDL_Surface*> made = takeFinished(key)) {
            install(key, *made);
            return;
        }
#endif
        keys.push_back(key);
    };
    add(first);
    // Different sizes can share a key: widths 100 and 105 both round up to 108.
    std::set<Key> seen{first};
    for (const auto& [file, size] : others) {
        std::optional<Key> key = keyFor(file, size.x, size.y);
        if (key && !textures_.contains(*key) && seen.insert(*key).second) add(*key);
    }
    std::vector<SvgJob> jobs;
    for (const Key& key : keys) jobs.push_back({&sources_.at(key.first).bytes, key.second, &disk_});
    std::vector<SDL_Surface*> surfaces = rasteriseSvgs(jobs);
    for (size_t i = 0; i < keys.size(); ++i) {
        ++rasterisations_;
        install(keys[i], surfaces[i]);
    }
#ifndef __EMSCRIPTEN__
    for (const Key& key : later) {
        if (std::optional<SDL_Surface*> made = takeFinished(key)) install(key, *made);
        else rasterise(key);
    }
#endif
}

std::optional<SvgTextures::Key> SvgTextures::keyFor(const std::string& file, float w, float h) {
    const Source* src = source(file);
    if (!src) return std::nullopt;
    // Wide enough for the width, and for the height at the SVG's own aspect ratio.
    float aspect = src->width / src->height;
    // An SVG of 200 x 100 asked for at 50 x 100 has aspect 2, so the height needs width 200; that
    // rounds up to 216, which makes it 108 high.
    return Key{file, bucketWidth(std::max(w, h * aspect))};
}

SDL_Texture* SvgTextures::get(const std::string& file, float w, float h, const std::function<Sizes()>& alsoDrawn) {
    std::optional<Key> key = keyFor(file, w, h);
    if (!key) return nullptr;
    if (SDL_Texture* t = textures_.find(*key)) return t;
    if (alsoDrawn) {
        rasteriseTogether(*key, alsoDrawn());
        return textures_.find(*key);
    }
#ifndef __EMSCRIPTEN__
    if (std::optional<SDL_Surface*> made = takeFinished(*key)) {
        install(*key, *made);
        return textures_.find(*key);
    }
#endif
    return rasterise(*key);
}

void SvgTextures::want(const Sizes& sprites) {
    wanted_.clear();
    std::vector<Key> missing;
    for (const auto& [file, size] : sprites) {
        std::optional<Key> key = keyFor(file, size.x, size.y);
        // Sprites that already have a texture enter wanted_ too, as endFrame() spares only the
        // keys in it; repeats are skipped.
        if (!key || !wanted_.insert(*key).second) continue;
        if (!textures_.contains(*key)) missing.push_back(*key);
    }
#ifdef __EMSCRIPTEN__
    queue_.assign(missing.begin(), missing.end());
#else
    // What the worker finished already is not made again.
    std::erase_if(missing, [&](const Key& key) { return finishedAt(key) != finished_.end(); });
    std::vector<SvgBackground::Job> jobs;
    for (const Key& key : missing) jobs.push_back({key, {&sources_.at(key.first).bytes, key.second, &disk_}});
    background_->replace(std::move(jobs));
#endif
}

#ifdef __EMSCRIPTEN__

void SvgTextures::prepareSome(double seconds) {
    Uint64 start = SDL_GetPerformanceCounter();
    double perSecond = double(SDL_GetPerformanceFrequency());
    while (!queue_.empty()) {
        Key key = std::move(queue_.front());
        queue_.pop_front();
        if (textures_.contains(key)) continue;
        rasterise(key);
        // Checked after the work, so even a budget of zero makes one sprite.
        if (double(SDL_GetPerformanceCounter() - start) / perSecond >= seconds) break;
    }
}

void SvgTextures::prepareAll() { prepareSome(std::numeric_limits<double>::infinity()); }

#else

SvgTextures::Finished::iterator SvgTextures::finishedAt(const Key& key) {
    return std::find_if(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == key; });
}

// A sprite the worker made or is making (waited for), taken for a frame that needs it now.
std::optional<SDL_Surface*> SvgTextures::takeFinished(const Key& key) {
    auto it = finishedAt(key);
    // nullopt tells the caller to make the sprite itself; a nullptr inside the optional means it
    // was tried and cannot be drawn.
    if (it == finished_.end()) return background_->claim(key);
    SDL_Surface* surface = it->second;
    finished_.erase(it);
    return surface;
}

void SvgTextures::prepareSome(double seconds) {
    Uint64 start = SDL_GetPerformanceCounter();
    double perSecond = double(SDL_GetPerformanceFrequency());
    for (auto& done : background_->takeDone()) finished_.push_back(std::move(done));
    // Checked before each upload, so a budget of zero uploads nothing; what is left stays in
    // finished_ for the next call.
    while (!finished_.empty() && double(SDL_GetPerformanceCounter() - start) / perSecond < seconds) {
        auto [key, surface] = finished_.front();
        finished_.pop_front();
        // Made for a list since replaced, or made meanwhile for a frame: not kept.
        if (wanted_.count(key) && !textures_.contains(key)) install(key, surface);
        else SDL_FreeSurface(surface);
    }
}

void SvgTextures::prepareAll() {
    // Has to come first, so that takeDone() in prepareSome() gets the whole list.
    background_->drain();
    prepareSome(std::numeric_limits<double>::infinity());
}

#endif

}  // namespace thimble
