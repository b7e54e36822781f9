#include "platform/sdl_common/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/posix/flat_heap.h"
#include "platform/sdl_common/performance_clock.h"
#include "platform/sdl_common/sprite_maker.h"
#include "platform/sdl_common/svg_textures.h"
#include "platform/sdl_common/text_textures.h"
#include "platform/sdl_common/texture_opacity.h"

namespace thimble {

namespace {

constexpr SDL_Color kLetterbox{0x6D, 0x4C, 0x72, 0xFF};   // soft plum bars
constexpr SDL_Color kBackdrop{0xFF, 0xF4, 0xE6, 0xFF};    // cream behind an empty scene
constexpr Rgba kPlaceholder{1, 0, 1, 1};                  // a missing sprite, loud on purpose
constexpr double kFrameSeconds = 1.0 / 60;

// The clamp comes before the scaling, so a channel outside 0 to 1 saturates instead of wrapping in
// the cast; 0.5 becomes 127.5 and rounds to 128.
Uint8 to8(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void setDrawColor(SDL_Renderer* r, SDL_Color c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

void tintTexture(SDL_Texture* t, Rgba tint) {
    SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(t, to8(tint.a));
}

// World rotations turn counter-clockwise with y up; SDL turns clockwise with y down.
void copyTexture(SDL_Renderer* r, SDL_Texture* t, const SDL_FRect& dst, float rotation, int flip) {
    // With no centre given, SDL turns the texture about the middle of dst, which matches how
    // fillQuad() turns a rectangle about its own centre.
    if (rotation == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r, t, nullptr, &dst);
    else
        SDL_RenderCopyExF(r, t, nullptr, &dst, -rotation, nullptr, SDL_RendererFlip(flip));
}

// The sprites among these items, at the pixel sizes they are drawn at.
SvgTextures::Sizes spriteSizes(DrawList::const_iterator from, DrawList::const_iterator to, float ppu) {
    SvgTextures::Sizes sizes;
    for (; from != to; ++from) {
        // A negative size means a mirrored sprite, so the texture is sized by the absolute value.
        // Items with no area are left out, as spriteTexture() asks for no texture for them either.
        Vec2 pixels{std::fabs(from->size.x) * ppu, std::fabs(from->size.y) * ppu};
        if (from->kind == DrawItem::Kind::Sprite && pixels.x > 0 && pixels.y > 0) sizes.push_back({from->image, pixels});
    }
    return sizes;
}

// A text item's texture, at the pixel size it is drawn at.
TextTextures::Key textKey(const DrawItem& item, float ppu) {
    // Whole pixels make nearby sizes share one texture: at 100 pixels per unit, a font size of
    // 0.354 gives 35.4 and is keyed as 35.
    return {item.text, item.bold, int(std::lround(item.fontSize * ppu)), int(std::lround(item.wrapWidth * ppu))};
}

// The texts among these items.
std::vector<TextTextures::Key> textKeys(const DrawList& items, float ppu) {
    std::vector<TextTextures::Key> keys;
    for (const DrawItem& item : items)
        if (item.kind == DrawItem::Kind::Text) keys.push_back(textKey(item, ppu));
    return keys;
}

// The two lists draw the same picture.
bool sameLook(const DrawList& a, const DrawList& b) {
    // Lists of different lengths compare unequal, and floats are compared exactly, so the
    // slightest movement counts as a change and the frame is drawn again. A new DrawItem field
    // that affects the picture has to be added here, or present() may skip a frame that differs.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DrawItem& x, const DrawItem& y) {
        return x.kind == y.kind && x.image == y.image && x.text == y.text && x.center == y.center && x.size == y.size &&
               x.rotation == y.rotation && x.tint == y.tint && x.fontSize == y.fontSize && x.wrapWidth == y.wrapWidth &&
               x.bold == y.bold;
    });
}

}  // namespace

SdlRenderer::SdlRenderer(std::filesystem::path sprites, std::filesystem::path fonts, std::unique_ptr<SpriteMaker> maker,
                         bool offscreen, Vec2 windowSize)
    : offscreen_(offscreen) {
    // Override priority beats a driver named in the environment. The hint matters only while video
    // starts, so it is reset straight after, whether or not that succeeded.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initialised != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());

    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow("Thimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(windowSize.x),
                               int(windowSize.y), windowFlags);
    if (!window_) {
        // The message is copied before SDL shuts down, which may replace it. The destructor does
        // not run when a constructor throws, so the video subsystem is closed by hand here.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no window: " + why);
    }
    sprites_ = std::make_unique<SvgTextures>(std::move(sprites), std::move(maker));
    texts_ = std::make_unique<TextTextures>(std::move(fonts));
    refreshScreenSize();
}

// Made with the first frame, not with the window: a GL renderer takes as long to make as
// the first scene's largest sprite takes to rasterise, so the look-ahead makes it meanwhile.
void SdlRenderer::makeRenderer(const DrawList& firstFrame) {
    // The widest sprites go first, since they tend to take longest. The sort is stable, so equal
    // widths keep their drawing order.
    SvgTextures::Sizes first = spriteSizes(firstFrame.begin(), firstFrame.end(), camera_.pixelsPerUnit());
    std::stable_sort(first.begin(), first.end(), [](auto& a, auto& b) { return a.second.x > b.second.x; });
    // Queued before the renderer is created, so that a maker with its own threads can work during
    // the slow call below. Surfaces become textures only later, once drawWith() has handed over
    // the renderer.
    sprites_->want(first);
    if (!offscreen_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                        SDL_RENDERER_TARGETTEXTURE);
    // Reached both when offscreen, where no accelerated renderer was tried, and when creating the
    // accelerated one failed.
    if (!renderer_) {
        // The software renderer writes the window's own pixels; uploading them through
        // GL would only load (and on quit unload, leaking) the GL drivers.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    // Rectangles drawn without a texture follow this mode, so their alpha works. fillAround()
    // switches it off for a moment and must put it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    sprites_->drawWith(renderer_);
    texts_->drawWith(renderer_);
}

// The order matters: destroying the renderer also frees its textures, so the caches let go of
// theirs first, and the window outlives the renderer that draws into it.
SdlRenderer::~SdlRenderer() {
    sprites_.reset();
    texts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// screen_ and the camera change together here, so sizes taken from pixelsPerUnit() fit the surface
// being drawn into. Both present() and savePng() call this before drawing, which picks up a resize
// made between frames.
void SdlRenderer::refreshScreenSize() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    else SDL_GetWindowSizeInPixels(window_, &w, &h);  // what the renderer will draw into
    screen_ = {float(w), float(h)};
    camera_.setScreen(screen_.x, screen_.y);
}

void SdlRenderer::resize(Vec2 pixels) {
    SDL_SetWindowSize(window_, int(pixels.x), int(pixels.y));
    refreshScreenSize();
}

void SdlRenderer::dropTextures() {
    // Forgotten as well, or present() could take an identical next frame as already shown and
    // never draw it with new textures.
    shown_.reset();
    sprites_->clear();
    texts_->clear();
}

Vec2 SdlRenderer::pixelsPerWindowPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window 1200 points wide with 2400 pixels gives 2. A zero width or height gives 1 instead
    // of dividing by zero.
    return {w > 0 ? screen_.x / float(w) : 1.0f, h > 0 ? screen_.y / float(h) : 1.0f};
}

void SdlRenderer::present(const DrawList& frame) {
    if (!renderer_) makeRenderer(frame);
    refreshScreenSize();
    bool shownAlready = shown_ && shown_->second == screen_ && sameLook(shown_->first, frame);
    if (!drawOnlyChanges_ || !shownAlready) {
        drewStandIn_ = false;
        draw(frame);
        SDL_RenderPresent(renderer_);
        // A stand-in is drawn again once its own size is made.
        if (drawOnlyChanges_ && !drewStandIn_) shown_.emplace(frame, screen_);
        else shown_.reset();
    }
    // What is left of the budget: with 0.004 s to give and 0.003 s spent since beginFrame(), 0.001
    // s remains, and a slow frame makes it negative. The exchange clears the start time, so a
    // present() without a new beginFrame() gets the full budget.
    double seconds = prepareSeconds_ - (frameBegan_ ? secondsSince(*std::exchange(frameBegan_, std::nullopt)) : 0);
    Uint64 preparing = SDL_GetPerformanceCounter();
    if (prepareInFull_) {
        sprites_->prepareAll();
        texts_->prepareSome(std::numeric_limits<double>::infinity());
    } else {
        sprites_->prepareSome(std::max(seconds, 0.0));  // texts have what sprites leave
        texts_->prepareSome(seconds - secondsSince(preparing));
    }
    // Runs for frames that were not redrawn too, so the caches count every present().
    endFrame();
    if (paced_) paceFrame();
}

void SdlRenderer::beginFrame() { frameBegan_ = SDL_GetPerformanceCounter(); }

void SdlRenderer::setKeepFrames(long long frames) {
    sprites_->setKeepFrames(frames);
    texts_->setKeepFrames(frames);
}

long long SdlRenderer::spriteRasterisations() const { return sprites_->rasterisations(); }

long long SdlRenderer::textRenderings() const { return texts_->rendered(); }

size_t SdlRenderer::spriteTextures() const { return sprites_->held(); }

// Each call replaces the sprite queue of the one before, so the list must hold everything still
// wanted. Sizes are taken at the current scale.
void SdlRenderer::prepare(const DrawList& upcoming) {
    sprites_->want(spriteSizes(upcoming.begin(), upcoming.end(), camera_.pixelsPerUnit()));
    texts_->want(textKeys(upcoming, camera_.pixelsPerUnit()));
}

bool SdlRenderer::prepared(const DrawList& sprites) {
    // Checked at the scale of now, so a resize after prepare() can turn a yes back into a no until
    // the new sizes are made.
    float ppu = camera_.pixelsPerUnit();
    return sprites_->madeAll(spriteSizes(sprites.begin(), sprites.end(), ppu)) && texts_->madeAll(textKeys(sprites, ppu));
}

void SdlRenderer::sceneShown() {
    sprites_->sweep();
    texts_->sweep();
}

// Vsync does not always hold the loop back (software drawing, a minimised window, a
// virtual display), so frames never come faster than 60 a second.
void SdlRenderer::paceFrame() {
    double elapsed = secondsSince(lastPresent_);
    // With 10 ms gone since the last frame, about 6.67 ms remain, and the cast to whole
    // milliseconds asks for a delay of 6.
    if (elapsed < kFrameSeconds) SDL_Delay(Uint32((kFrameSeconds - elapsed) * 1000));
    // Read again after the delay, so the next interval starts where this wait ended.
    lastPresent_ = SDL_GetPerformanceCounter();
}

bool SdlRenderer::savePng(const DrawList& frame, const std::string& file) {
    if (!renderer_) makeRenderer(frame);
    refreshScreenSize();
    int w = int(screen_.x), h = int(screen_.y);
    // The frame is drawn into a texture of its own and never presented, so the window's picture
    // and shown_ stay as they were.
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = target && pixels && SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        exactNow_ = true;
        draw(frame);
        exactNow_ = false;
        // The pixels have to be read while the texture is still the render target; only afterwards
        // does drawing go back to the window.
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0 &&
             IMG_SavePNG(pixels, file.c_str()) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (!ok) std::fprintf(stderr, "thimble: could not save %s: %s\n", file.c_str(), SDL_GetError());
    SDL_FreeSurface(pixels);
    // Freeing a null surface is harmless, but SDL reports an error for a null texture, hence the
    // test.
    if (target) SDL_DestroyTexture(target);
    endFrame();
    return ok;
}

void SdlRenderer::draw(const DrawList& frame) {
    Viewport vp = camera_.viewport();
    SDL_Rect view{int(std::lround(vp.x)), int(std::lround(vp.y)), int(std::lround(vp.w)), int(std::lround(vp.h))};
    // This check may already make the frame's missing sprites, because it asks spriteTexture() for
    // the lowest one. When that sprite covers the view, filling the same pixels twice is avoided
    // and only the bars are painted.
    if (hidesView(frame, view)) {
        fillAround(view);
    } else {
        setDrawColor(renderer_, kLetterbox);
        SDL_RenderClear(renderer_);
        setDrawColor(renderer_, kBackdrop);
        SDL_RenderFillRect(renderer_, &view);
    }
    // Nothing the scene draws may spill into the letterbox bars.
    SDL_RenderSetClipRect(renderer_, &view);
    // Later items cover earlier ones. Sprites are passed as iterators so that a missing one can
    // have the rest of the frame's made along with it.
    for (auto item = frame.begin(); item != frame.end(); ++item) {
        switch (item->kind) {
            case DrawItem::Kind::Sprite: drawSprite(item, frame.end()); break;
            case DrawItem::Kind::Rect: fillQuad(item->center, item->size, item->rotation, item->tint); break;
            case DrawItem::Kind::Text: drawText(*item); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The lowest sprite hides the whole view, so neither the clear nor the backdrop colour would
// show, when it is known opaque, drawn whole (no fade, turn or mirror) and reaches every edge
// of the view both in floats and as the software renderer truncates its rectangle.
bool SdlRenderer::hidesView(const DrawList& frame, const SDL_Rect& view) {
    if (frame.empty() || frame.front().kind != DrawItem::Kind::Sprite) return false;
    const DrawItem& item = frame.front();
    // Alpha is tested as the 8-bit value SDL will get, so 0.999 rounds to 255 and still counts as
    // no fade.
    if (to8(item.tint.a) != 255 || item.rotation != 0 || item.size.x < 0 || item.size.y < 0) return false;
    SDL_FRect dst;
    if (!knownOpaque(spriteTexture(frame.begin(), frame.end(), dst))) return false;
    auto covers = [&](float x, float y, float w, float h) {
        return x <= float(view.x) && y <= float(view.y) && x + w >= float(view.x + view.w) && y + h >= float(view.y + view.h);
    };
    // Both tests are needed. For a view from 100 to 1100, a sprite at 99.9 with width 1000.2
    // reaches 1100.1 in floats, but truncated to 99 and 1000 it ends at 1099 and would leave a
    // column uncovered.
    return covers(dst.x, dst.y, dst.w, dst.h) && covers(float(int(dst.x)), float(int(dst.y)), float(int(dst.w)), float(int(dst.h)));
}

// The letterbox bars only, exactly as a clear would leave them.
void SdlRenderer::fillAround(const SDL_Rect& view) {
    int w = int(screen_.x), h = int(screen_.y);
    // Top and bottom bars take the full width and the side bars only the view's rows, so none
    // overlap. On a 1200 by 900 screen with an 800 high view at y 50, the first two are 50 high
    // and the side bars have no width and are skipped.
    const SDL_Rect bars[4] = {{0, 0, w, view.y},
                              {0, view.y + view.h, w, h - view.y - view.h},
                              {0, view.y, view.x, view.h},
                              {view.x + view.w, view.y, w - view.x - view.w, view.h}};
    setDrawColor(renderer_, kLetterbox);
    // Written straight over the old pixels, as a clear does, then blending is restored for the
    // items that follow.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A sprite that has to be made brings along the rest of the frame's (less what stand-ins can
// show for now), made side by side.
SDL_Texture* SdlRenderer::spriteTexture(DrawList::const_iterator at, DrawList::const_iterator end, SDL_FRect& onScreen) {
    const DrawItem& item = *at;
    float ppu = camera_.pixelsPerUnit();
    float w = std::fabs(item.size.x) * ppu, h = std::fabs(item.size.y) * ppu;
    Vec2 c = camera_.worldToScreen(item.center);
    // Set before any return, since callers read the rectangle even when they get no texture.
    onScreen = SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
    if (w <= 0 || h <= 0) return nullptr;
    // Empty means not made yet; a held nullptr means the file gave no usable document, and making
    // it would not help.
    std::optional<SDL_Texture*> t = sprites_->find(item.image, w, h);
    if (!t && standIns_ && !exactNow_)
        if (SDL_Texture* standIn = sprites_->standIn(item.image, w, h)) {
            drewStandIn_ = true;
            return standIn;
        }
    if (!t) {
        sprites_->make(spriteSizes(at, end, ppu), standIns_ && !exactNow_);
        t = sprites_->find(item.image, w, h);
    }
    // Still empty when the sprite could not be made, and drawSprite() then shows the placeholder.
    return t.value_or(nullptr);
}

void SdlRenderer::drawSprite(DrawList::const_iterator at, DrawList::const_iterator end) {
    const DrawItem& item = *at;
    SDL_FRect dst;
    SDL_Texture* t = spriteTexture(at, end, dst);
    // No area means nothing to draw. It is tested before the texture, because spriteTexture()
    // returns nullptr here too and that must not bring up the placeholder.
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!t) {
        // The placeholder keeps the item's own alpha, so a missing sprite fades in and out with
        // its scene.
        fillQuad(item.center, item.size, item.rotation, {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, item.tint.a});
        return;
    }
    // The tint stays on the texture, which other items may share, so it is set before each copy.
    tintTexture(t, item.tint);
    int flip = (item.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (item.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    copyTexture(renderer_, t, dst, item.rotation, flip);
}

void SdlRenderer::drawText(const DrawItem& item) {
    float ppu = camera_.pixelsPerUnit();
    // The reference keeps the temporary key alive to the end of the function, so the names bound
    // to its parts stay valid.
    const auto& [text, bold, lineHeight, wrapWidth] = textKey(item, ppu);
    SDL_Texture* t = texts_->get(text, bold, lineHeight, wrapWidth);
    if (!t) return;
    int w = 0, h = 0;
    // The text is drawn at the texture's own pixel size, never stretched; the item gives only its
    // centre, turn and tint.
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    Vec2 c = camera_.worldToScreen(item.center);
    tintTexture(t, item.tint);
    copyTexture(renderer_, t, SDL_FRect{c.x - w / 2.0f, c.y - h / 2.0f, float(w), float(h)}, item.rotation,
                SDL_FLIP_NONE);
}

void SdlRenderer::fillQuad(Vec2 center, Vec2 size, float rotation, Rgba color) {
    float ppu = camera_.pixelsPerUnit();
    Vec2 c = camera_.worldToScreen(center);
    float rad = rotation * std::numbers::pi_v<float> / 180, cs = std::cos(rad), sn = std::sin(rad);
    float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    SDL_Color col{to8(color.r), to8(color.g), to8(color.b), to8(color.a)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 k = corners[i];
        // The turn is done in world axes with y up, and y is negated only when moving to the
        // screen. For half sizes 2 and 1 turned by 90 degrees, corner (2, 1) becomes (-1, 2),
        // which at 100 pixels per unit lies 100 pixels left of the centre and 200 above it.
        float wx = k.x * cs - k.y * sn, wy = k.x * sn + k.y * cs;
        v[i] = SDL_Vertex{{c.x + wx * ppu, c.y - wy * ppu}, col, {0, 0}};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void SdlRenderer::endFrame() {
    // Kept in a variable so that both caches end their frame; calling both inside the condition
    // could skip the second.
    bool swept = sprites_->endFrame();
    if (texts_->endFrame() || swept) returnFreedMemory();  // the last scene's pixels are gone
}

}  // namespace thimble
