/*
 * Renders strings to SDL textures with SDL_ttf and keeps the textures and opened fonts for reuse.
 * A request tries the texture cache first; on a miss it needs a font of the right size, which in
 * turn rests on a font file and a points-per-pixel ratio found once per weight. Any step that
 * fails ends in a null texture.
 */
#include "platform/sdl/text_textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sdl/warn_once.h"

namespace thimble {

namespace {

constexpr int kProbePoints = 100;

std::string findFontFile(bool bold) {
    const char* candidates[] = {
        bold ? "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
             : "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    std::error_code ec;
    // The order is the preference. Bold text with neither bold file installed falls through to the
    // regular DejaVu face; the error code keeps a failed lookup from throwing.
    for (const char* c : candidates)
        if (std::filesystem::exists(c, ec)) return c;
    return {};
}

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) warnOnce(std::string("no text: ") + TTF_GetError());
}

TextTextures::~TextTextures() {
    textures_.clear();
    // Fonts have to be closed before TTF_Quit. A null entry is a size that failed to open.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TextTextures::Face& TextTextures::face(bool bold) {
    auto [it, fresh] = faces_.try_emplace(bold);
    Face& f = it->second;
    if (fresh) {
        f.file = findFontFile(bold);
        TTF_Font* probe = f.file.empty() ? nullptr : TTF_OpenFont(f.file.c_str(), kProbePoints);
        if (probe) {
            // A probe whose lines are 125 pixels apart at 100 points gives 0.8, so a 40-pixel line
            // later asks for 32 points.
            f.pointsPerPixel = float(kProbePoints) / float(std::max(1, TTF_FontLineSkip(probe)));
            TTF_CloseFont(probe);
        } else {
            // An empty file name marks the weight as unusable, so font() gives up without probing
            // again.
            f.file.clear();
            warnOnce("no font found for texts");
        }
    }
    return f;
}

TTF_Font* TextTextures::font(bool bold, int lineHeight) {
    if (!ttfReady_) return nullptr;
    const Face& f = face(bold);
    if (f.file.empty()) return nullptr;
    int points = std::max(1, int(std::lround(lineHeight * f.pointsPerPixel)));
    auto key = std::make_pair(bold, points);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.file.c_str(), points);
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    // A failed open is stored too, as null, so the same size is not tried again on each call.
    fonts_[key] = font;
    return font;
}

SDL_Texture* TextTextures::get(const std::string& text, bool bold, int lineHeight, int wrapWidth) {
    if (text.empty() || lineHeight <= 0) return nullptr;
    auto key = std::make_tuple(text, bold, lineHeight, wrapWidth);
    if (SDL_Texture* t = textures_.find(key)) return t;
    TTF_Font* f = font(bold, lineHeight);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                   Uint32(std::max(0, wrapWidth)));
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    // The glyphs are white with their shape in the alpha channel, so blending is needed to keep
    // their background transparent.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.put(key, t);
    return t;
}

}  // namespace thimble
