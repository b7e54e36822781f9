/*
 * Keeps sprite textures by file and rasterised width, with widths rounded up to steps so that
 * similar sizes share one. A frame looks up with find() and fills gaps with make(), which waits
 * for the maker. For later frames, want() sets the maker's queue and prepareSome() collects
 * finished surfaces. Both ways end in install(), which uploads the surface and so needs the
 * renderer.
 */
#include "platform/sdl_common/svg_textures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/sdl_common/performance_clock.h"
#include "platform/sdl_common/texture_opacity.h"
#include "platform/sdl_common/warn_once.h"
#include "platform/svg_size.h"

namespace thimble {

namespace {

constexpr int kMaxSide = 4096;

// Rounds a pixel width up to the next step of 2^(1/4).
int bucketWidth(float w) {
    // A width of 100 lies between steps 26 and 27 of a quarter power of two, so it becomes 2^6.75,
    // rounded up to 108. The small subtraction keeps an exact step such as 256 from being pushed
    // to the next one by float error.
    if (w <= 1) return 1;
    float step = std::ceil(std::log2(w) * 4 - 1e-4f);
    return std::min(kMaxSide, int(std::ceil(std::exp2(step / 4))));
}

}  // namespace

SvgTextures::SvgTextures(std::filesystem::path folder, std::unique_ptr<SpriteMaker> maker)
    : folder_(std::move(folder)), maker_(std::move(maker)) {}

SvgTextures::~SvgTextures() {
    maker_.reset();  // before the sources its jobs read
}

const SvgTextures::Source* SvgTextures::source(const std::string& file) {
    // A file is read on its first use only. One that fails keeps its entry with no size, so it is
    // neither read nor warned about again.
    auto [it, fresh] = sources_.try_emplace(file);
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

std::optional<SvgTextures::Key> SvgTextures::keyFor(const std::string& file, float w, float h) {
    const Source* src = source(file);
    if (!src) return std::nullopt;
    // Wide enough for the width, and for the height at the SVG's own aspect ratio.
    float aspect = src->width / src->height;
    // For a 200 by 100 document drawn at 150 by 100, the height needs a width of 200, which wins
    // over 150 and is rounded up to 216.
    return Key{file, bucketWidth(std::max(w, h * aspect))};
}

SpriteMaker::Job SvgTextures::jobFor(const Key& key) const {
    // The key must come from keyFor(), which has loaded the source; at() throws otherwise. The job
    // points at the bytes kept in sources_ and does not copy them.
    const Source& src = sources_.at(key.first);
    return {key, &src.bytes, int(std::lround(double(key.second) * src.height / src.width))};
}

void SvgTextures::install(const Key& key, SDL_Surface* surface) {
    if (!surface) {
        // Remembered so that madeAll() does not wait for a sprite that will never come.
        unmakeable_.insert(key);
        return;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    // Has to come before the surface is freed. This method owns the surface from the moment it is
    // called.
    noteOpacity(t, surface);
    SDL_FreeSurface(surface);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.put(key, t);
}

// Three answers: a texture; nullptr when the file has no usable document; empty when the sprite is
// not made at this size yet.
std::optional<SDL_Texture*> SvgTextures::find(const std::string& file, float w, float h) {
    std::optional<Key> key = keyFor(file, w, h);
    if (!key) return nullptr;
    if (SDL_Texture* t = textures_.find(*key)) return t;
    return std::nullopt;
}

void SvgTextures::make(const Sizes& sprites, bool standIns) {
    std::vector<SpriteMaker::Job> jobs;
    std::set<Key> seen;
    for (const auto& [file, size] : sprites) {
        std::optional<Key> key = keyFor(file, size.x, size.y);
        // Sizes that round to the same step are made once: square sprites 100 and 105 wide both
        // need 108.
        if (!key || textures_.contains(*key) || !seen.insert(*key).second) continue;
        if (standIns && standIn(file, size.x, size.y)) continue;
        jobs.push_back(jobFor(*key));
    }
    if (jobs.empty()) return;
    std::vector<SDL_Surface*> surfaces = maker_->makeNow(jobs);
    // The maker returns one surface per job in the jobs' order, so the index pairs them.
    for (size_t i = 0; i < jobs.size(); ++i) install(jobs[i].key, surfaces[i]);
}

SDL_Texture* SvgTextures::get(const std::string& file, float w, float h) {
    std::optional<SDL_Texture*> found = find(file, w, h);
    if (found) return *found;
    make({{file, {w, h}}});
    return find(file, w, h).value_or(nullptr);
}

void SvgTextures::want(const Sizes& sprites) {
    wanted_.clear();
    std::vector<SpriteMaker::Job> missing;
    for (const auto& [file, size] : sprites) {
        std::optional<Key> key = keyFor(file, size.x, size.y);
        // Textures already made count as wanted too, but only the missing ones become jobs.
        if (!key || !wanted_.insert(*key).second) continue;
        if (!textures_.contains(*key)) missing.push_back(jobFor(*key));
    }
    // A copy is kept because the maker takes the list, and standIn() needs it to put a sprite in
    // front.
    lookingAhead_ = missing;
    maker_->lookAhead(std::move(missing));
}

SDL_Texture* SvgTextures::standIn(const std::string& file, float w, float h) {
    std::optional<Key> key = keyFor(file, w, h);
    if (!key) return nullptr;
    SDL_Texture* t = textures_.nearest(*key, [&](const Key& k) { return k.first == file; });
    if (t && wanted_.insert(*key).second) {
        std::erase_if(lookingAhead_, [&](const SpriteMaker::Job& j) { return textures_.contains(j.key); });
        // First in the queue, since it is on screen now. lookAhead() replaces the whole queue, so
        // the remaining jobs are sent again with it.
        lookingAhead_.insert(lookingAhead_.begin(), jobFor(*key));
        maker_->lookAhead(lookingAhead_);
    }
    return t;
}

bool SvgTextures::madeAll(const Sizes& sprites) {
    return std::all_of(sprites.begin(), sprites.end(), [&](const auto& sprite) {
        std::optional<Key> key = keyFor(sprite.first, sprite.second.x, sprite.second.y);
        // Sprites that cannot be read or made count as done, or a caller waiting for this would
        // never go on.
        return !key || textures_.contains(*key) || unmakeable_.count(*key);
    });
}

void SvgTextures::prepareSome(double seconds) {
    Uint64 start = SDL_GetPerformanceCounter();
    // The maker is asked before the time is checked, so even a budget of zero gets one request.
    // Each surface it returns belongs to this loop, which installs or frees it.
    while (std::optional<SpriteMaker::Made> made = maker_->next(seconds - secondsSince(start))) {
        auto [key, surface] = *made;
        // Made for a list since replaced, or made meanwhile for a frame: not kept.
        if (wanted_.count(key) && !textures_.contains(key)) install(key, surface);
        else SDL_FreeSurface(surface);
        if (secondsSince(start) >= seconds) break;
    }
}

void SvgTextures::prepareAll() {
    maker_->finishLookAhead();
    // With endless time the loop stops only when the maker has nothing left, which holds once the
    // wait above is over.
    prepareSome(std::numeric_limits<double>::infinity());
}

}  // namespace thimble
