#include "platform/sdl_common/svg_rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace thimble {

namespace {

SDL_Surface* rasterise(const char* bytes, size_t size, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    return s;
}

// A length in pixels: a plain number, or one in px.
std::optional<float> pixels(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v) || v <= 0 || (std::strcmp(end, "") != 0 && std::strcmp(end, "px") != 0))
        return std::nullopt;
    return v;
}

// The root start tag's attributes in order; none when the tag is not plain name="value" pairs.
std::optional<std::vector<std::pair<std::string, std::string>>> attributes(const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> found;
    size_t at = 4;  // past "<svg"
    for (;;) {
        at = tag.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos) return found;
        size_t eq = tag.find('=', at);
        if (eq == std::string::npos || tag.compare(eq + 1, 1, "\"") != 0) return std::nullopt;
        size_t close = tag.find('"', eq + 2);
        if (close == std::string::npos) return std::nullopt;
        found.emplace_back(tag.substr(at, eq - at), tag.substr(eq + 2, close - eq - 2));
        at = close + 1;
    }
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));  // enough digits to read back the same float
    return text;
}

}  // namespace

SDL_Surface* rasteriseSvg(const std::string& bytes, int width) { return rasterise(bytes.data(), bytes.size(), width); }

std::optional<SvgRows> SvgRows::of(const std::string& bytes, int width) {
    SvgRows r;
    r.bytes_ = &bytes;
    r.asked_ = width;
    r.tagBegin_ = bytes.find("<svg ");
    if (r.tagBegin_ == std::string::npos) return std::nullopt;
    r.tagEnd_ = bytes.find('>', r.tagBegin_);
    if (r.tagEnd_ == std::string::npos) return std::nullopt;
    r.attributes_ = attributes(bytes.substr(r.tagBegin_, r.tagEnd_ - r.tagBegin_)).value_or(decltype(r.attributes_){});
    std::optional<float> w, h;
    bool box = false;
    for (const auto& [name, value] : r.attributes_) {
        if (name == "width") w = pixels(value);
        else if (name == "height") h = pixels(value);
        else if (name == "viewBox") box = std::sscanf(value.c_str(), "%f %f %f %f", &r.viewX_, &r.viewY_, &r.viewWidth_, &r.viewHeight_) == 4;
        else if (name == "preserveAspectRatio") return std::nullopt;
    }
    if (!w || !h || !box || r.viewWidth_ <= 0 || r.viewHeight_ <= 0) return std::nullopt;
    r.docWidth_ = *w;
    r.docHeight_ = *h;
    // Of one aspect, so the view is scaled alike both ways and a strip of it lines up.
    if (std::fabs(*w / r.viewWidth_ - *h / r.viewHeight_) > 1e-6f * (*w / r.viewWidth_)) return std::nullopt;
    // As IMG_LoadSizedSVG_RW sizes it, in floats.
    r.scale_ = float(width) / r.docWidth_;
    r.width_ = int(std::ceil(r.docWidth_ * r.scale_));
    r.height_ = int(std::ceil(r.docHeight_ * r.scale_));
    return r;
}

// The document again with its root cut to a strip of the view: the same width and scale, and
// the view starting `top` rows lower. The rasteriser gives fully transparent pixels the colour
// of a neighbour, from two rows above to one below: the strip takes those rows too.
bool SvgRows::draw(int top, int count, SDL_Surface* into) const {
    if (top < 0 || count <= 0 || top + count > height_ || !into || into->w != width_ || into->h != height_ ||
        into->format->format != SDL_PIXELFORMAT_RGBA32)
        return false;
    int first = std::max(0, top - 2), last = std::min(height_, top + count + 1);
    float unitsPerRow = viewHeight_ / (docHeight_ * scale_);
    std::string tag = "<svg";
    for (const auto& [name, value] : attributes_) {
        std::string v = value;
        if (name == "height") v = number(float(last - first) / scale_);
        if (name == "viewBox")
            v = number(viewX_) + " " + number(viewY_ + float(first) * unitsPerRow) + " " + number(viewWidth_) + " " +
                number(float(last - first) * unitsPerRow);
        tag += " " + name + "=\"" + v + "\"";
    }
    std::string strip = bytes_->substr(0, tagBegin_) + tag + bytes_->substr(tagEnd_);
    SDL_Surface* made = rasterise(strip.data(), strip.size(), asked_);
    bool ok = made && made->w == width_ && made->h >= last - first && made->format->format == SDL_PIXELFORMAT_RGBA32;
    for (int y = top; ok && y < top + count; ++y)
        std::memcpy(static_cast<Uint8*>(into->pixels) + y * into->pitch,
                    static_cast<const Uint8*>(made->pixels) + (y - first) * made->pitch, size_t(width_) * 4);
    SDL_FreeSurface(made);
    return ok;
}

}  // namespace thimble
