#pragma once
// Texts rendered with the game's rounded font (from the assets' fonts folder), or for a
// Devanagari text with a Devanagari face shaped by HarfBuzz (conjuncts and vowel signs
// joined), in white so a colour mod tints them.
#include <SDL.h>
#include <SDL_ttf.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sdl_common/texture_cache.h"
#include "platform/text_script.h"

namespace thimble {

class TextTextures {
public:
    explicit TextTextures(std::filesystem::path fonts);
    void drawWith(SDL_Renderer* renderer) { renderer_ = renderer; }  // before the first get()
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // `text` with lines `lineHeight` pixels apart, wrapped at `wrapWidth` pixels
    // (0: only at line breaks), lines centred; nullptr when there is nothing to draw.
    SDL_Texture* get(const std::string& text, bool bold, int lineHeight, int wrapWidth);
    using Key = std::tuple<std::string, bool, int, int>;  // text, bold, line height, wrap width
    // The texts the next scenes draw: made by prepareSome() and kept until another list replaces this one.
    void want(std::vector<Key> texts);
    void prepareSome(double seconds);  // renders wanted texts while `seconds` last (none once they are up)
    bool madeAll(const std::vector<Key>& texts) const;  // each has its texture, or draws nothing
    long long rendered() const { return rendered_; }     // since start
    // What get() would draw, in pixels: the size of its ink around the centre it is drawn
    // at (0 x 0 when nothing); no renderer needed.
    std::pair<int, int> size(const std::string& text, bool bold, int lineHeight, int wrapWidth);
    // The letters of `text` that the face drawing it lacks (they would show as boxes).
    std::u32string missingLetters(const std::string& text, bool bold);
    bool endFrame() { return textures_.endFrame(wanted_); }  // true when a sweep came
    void sweep() { textures_.sweep(); }  // the scene changed: texts no frame of it draws go
    void clear() { textures_.clear(); }
    void setKeepFrames(long long frames) { textures_.setKeepFrames(frames); }

private:
    struct Face {
        std::string file;            // empty when no font file was found
        float pointsPerPixel = 1;    // point size per pixel of line height
    };
    Face& face(Script script, bool bold);
    SDL_Surface* render(const std::string& text, bool bold, int lineHeight, int wrapWidth);
    SDL_Texture* make(const Key& key);
    TTF_Font* font(Script script, bool bold, int lineHeight);

    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path fonts_;
    bool ttfReady_ = false;
    std::map<std::pair<Script, bool>, Face> faces_;
    std::map<std::tuple<Script, bool, int>, TTF_Font*> openFonts_;
    TextureCache<Key> textures_;
    std::set<Key> wanted_;
    std::set<Key> blank_;     // what renders to nothing
    std::deque<Key> queued_;  // wanted, not made yet
    long long rendered_ = 0;
};

}  // namespace thimble
