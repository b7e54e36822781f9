/*
 * Turns strings into white textures and keeps them by text, weight, line height and wrap width.
 * get() answers from the cache, then from the set of keys known to render to nothing, and only
 * then calls make(); want() queues keys that prepareSome() puts through the same make(). Fonts are
 * opened on first use for a script, weight and point size and stay open until the destructor.
 * size() and missingLetters() use those fonts but no renderer.
 */
#include "platform/sdl_common/text_textures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sdl_common/performance_clock.h"
#include "platform/sdl_common/warn_once.h"

namespace thimble {

namespace {

constexpr int kProbePoints = 100;

std::string findFontFile(const std::filesystem::path& fonts, Script script, bool bold) {
    std::string family = script == Script::Devanagari ? "NotoSansDevanagari" : "Comfortaa";
    std::filesystem::path file = fonts / (family + (bold ? "-Bold.ttf" : "-Regular.ttf"));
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
    // Fonts go before TTF_Quit(), which shuts down the library they belong to. A null entry stands
    // for a size that failed to open.
    for (auto& [key, f] : openFonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TextTextures::Face& TextTextures::face(Script script, bool bold) {
    auto [it, fresh] = faces_.try_emplace({script, bold});
    Face& f = it->second;
    // Each script and weight is probed once; clearing the file name after a failure makes font()
    // give up early from then on.
    if (fresh) {
        f.file = findFontFile(fonts_, script, bold);
        TTF_Font* probe = f.file.empty() ? nullptr : TTF_OpenFont(f.file.c_str(), kProbePoints);
        if (probe) {
            f.pointsPerPixel = float(kProbePoints) / float(std::max(1, TTF_FontLineSkip(probe)));
            TTF_CloseFont(probe);
        } else {
            f.file.clear();
            warnOnce("no font in " + fonts_.string() + (script == Script::Devanagari ? " for Devanagari texts" : " for texts"));
        }
    }
    return f;
}

TTF_Font* TextTextures::font(Script script, bool bold, int lineHeight) {
    if (!ttfReady_) return nullptr;
    const Face& f = face(script, bold);
    if (f.file.empty()) return nullptr;
    int points = std::max(1, int(std::lround(lineHeight * f.pointsPerPixel)));
    auto key = std::make_tuple(script, bold, points);
    auto it = openFonts_.find(key);
    if (it != openFonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.file.c_str(), points);
    if (font) {
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        // Without HarfBuzz's Devanagari rules the letters would stand apart, unjoined.
        if (script == Script::Devanagari &&
            (TTF_SetFontScriptName(font, "Deva") != 0 || TTF_SetFontDirection(font, TTF_DIRECTION_LTR) != 0))
            warnOnce(std::string("Devanagari texts are not shaped: ") + TTF_GetError());
    }
    // A null font is stored too, so a size that failed is not opened again for each text.
    openFonts_[key] = font;
    return font;
}

SDL_Surface* TextTextures::render(const std::string& text, bool bold, int lineHeight, int wrapWidth) {
    if (text.empty() || lineHeight <= 0) return nullptr;
    TTF_Font* f = font(scriptOf(text), bold, lineHeight);
    if (!f) return nullptr;
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(0, wrapWidth)));
}

SDL_Texture* TextTextures::get(const std::string& text, bool bold, int lineHeight, int wrapWidth) {
    auto key = std::make_tuple(text, bold, lineHeight, wrapWidth);
    if (SDL_Texture* t = textures_.find(key)) return t;
    return blank_.count(key) ? nullptr : make(key);
}

SDL_Texture* TextTextures::make(const Key& key) {
    const auto& [text, bold, lineHeight, wrapWidth] = key;
    ++rendered_;
    SDL_Surface* s = render(text, bold, lineHeight, wrapWidth);
    if (!s) {
        // Remembered so that get() does not render it again each frame; this also covers a text
        // whose font is missing.
        blank_.insert(key);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.put(key, t);
    return t;
}

void TextTextures::want(std::vector<Key> texts) {
    // Copied before the loop below moves the keys out of `texts`.
    wanted_ = std::set<Key>(texts.begin(), texts.end());
    queued_.clear();
    for (Key& key : texts)
        if (!textures_.contains(key) && !blank_.count(key)) queued_.push_back(std::move(key));
}

void TextTextures::prepareSome(double seconds) {
    Uint64 start = SDL_GetPerformanceCounter();
    // The clock is read before each text, so the last one may run past the budget.
    while (!queued_.empty() && secondsSince(start) < seconds) {
        Key key = std::move(queued_.front());
        queued_.pop_front();
        // get() may have made it since it was queued, or the list may have named it twice.
        if (!textures_.contains(key) && !blank_.count(key)) make(key);
    }
}

bool TextTextures::madeAll(const std::vector<Key>& texts) const {
    return std::all_of(texts.begin(), texts.end(), [&](const Key& k) { return textures_.contains(k) || blank_.count(k); });
}

// A wrapped text's surface is as wide as the wrap, and each line as tall as the face's
// line skip, whatever the letters take: the size is that of the inked pixels, as far out
// from the centre as they reach on either side.
std::pair<int, int> TextTextures::size(const std::string& text, bool bold, int lineHeight, int wrapWidth) {
    SDL_Surface* s = render(text, bold, lineHeight, wrapWidth);
    if (!s) return {0, 0};
    std::pair<int, int> wh{0, 0};
    if (SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] & s->format->Amask) {
                    // Twice the distance from the centre to the pixel's outer edge: in a surface
                    // 100 wide, ink from x = 30 to 79 gives 40 on the left and 60 on the right, so
                    // the width is 60.
                    wh.first = std::max(wh.first, std::max(s->w - 2 * x, 2 * x + 2 - s->w));
                    wh.second = std::max(wh.second, std::max(s->h - 2 * y, 2 * y + 2 - s->h));
                }
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return wh;
}

// Which letters are there depends on the face, not on the line height asked for here. Without a
// font every letter but a line break is missing, and a letter that occurs twice is listed twice.
std::u32string TextTextures::missingLetters(const std::string& text, bool bold) {
    std::u32string all = codePoints(text), missing;
    TTF_Font* f = font(scriptOf(text), bold, 32);
    for (char32_t c : all)
        if (c != U'\n' && (!f || !TTF_GlyphIsProvided32(f, Uint32(c)))) missing.push_back(c);
    return missing;
}

}  // namespace thimble
