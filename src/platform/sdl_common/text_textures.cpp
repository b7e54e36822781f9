#include "platform/sdl_common/text_textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sdl_common/warn_once.h"

namespace thimble {

namespace {

constexpr int kProbePoints = 100;

std::string findFontFile(const std::filesystem::path& fonts, bool bold) {
    std::filesystem::path file = fonts / (bold ? "Comfortaa-Bold.ttf" : "Comfortaa-Regular.ttf");
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? file.string() : std::string();
}

}  // namespace

TextTextures::TextTextures(std::filesystem::path fonts)
    : fonts_(std::move(fonts)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) warnOnce(std::string("no text: ") + TTF_GetError());
}

TextTextures::~TextTextures() {
    textures_.clear();
    for (auto& [key, f] : openFonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TextTextures::Face& TextTextures::face(bool bold) {
    auto [it, fresh] = faces_.try_emplace(bold);
    Face& f = it->second;
    if (fresh) {
        f.file = findFontFile(fonts_, bold);
        TTF_Font* probe = f.file.empty() ? nullptr : TTF_OpenFont(f.file.c_str(), kProbePoints);
        if (probe) {
            f.pointsPerPixel = float(kProbePoints) / float(std::max(1, TTF_FontLineSkip(probe)));
            TTF_CloseFont(probe);
        } else {
            f.file.clear();
            warnOnce("no font in " + fonts_.string() + " for texts");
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
    auto it = openFonts_.find(key);
    if (it != openFonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.file.c_str(), points);
    if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    openFonts_[key] = font;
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
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.put(key, t);
    return t;
}

}  // namespace thimble
