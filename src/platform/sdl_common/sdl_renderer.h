#pragma once
// Draws frames in an SDL window: the 11.25 x 7.5 world view letterboxed at 3:2,
// SVG sprites rasterised at the window's real pixel scale, rectangles and texts.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/camera.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace thimble {

class SpriteMaker;
class SvgTextures;
class TextTextures;

class SdlRenderer : public Renderer {
public:
    // Sprites and fonts come from those folders, the sprites' pixels from the port's `maker`.
    // `offscreen` draws into an invisible window with the software renderer, which needs no
    // display and gives the same pixels everywhere.
    SdlRenderer(std::filesystem::path sprites, std::filesystem::path fonts, std::unique_ptr<SpriteMaker> maker,
                bool offscreen = false, Vec2 windowSize = {1200, 800});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void present(const DrawList& frame) override;
    bool savePng(const DrawList& frame, const std::string& file) override;
    Vec2 screenSize() const override { return screen_; }
    void resize(Vec2 pixels) override;
    void prepare(const DrawList& upcoming) override;
    bool prepared(const DrawList& sprites) override;
    bool spreadsSceneChanges() const override { return spreadsChanges_; }
    void setSpreadsSceneChanges(bool on) { spreadsChanges_ = on; }
    void sceneShown() override;

    void refreshScreenSize();          // after the window was resized
    void dropTextures();               // the device lost them; they are made again on use
    Vec2 pixelsPerWindowPoint() const; // above 1 on high-density screens
    long long spriteRasterisations() const;  // since start
    long long textRenderings() const;        // since start
    size_t spriteTextures() const;           // sprite textures kept now
    void setPaced(bool paced) { paced_ = paced; }  // off: frames come as fast as they are drawn
    // On: each frame waits until the next scenes' sprites are all made, so what a frame
    // then rasterises does not depend on how fast the look-ahead ran (for tests).
    void setPrepareInFull(bool inFull) { prepareInFull_ = inFull; }
    // The time each frame gives to the next scenes' sprites (a port that rasterises them in the
    // frame gives more than one whose threads do).
    void setPrepareSeconds(double seconds) { prepareSeconds_ = seconds; }
    // A frame begins (a page's animation callback): the next scenes' sprites then get what is
    // left of that time after the frame's own work, and at least one sprite or strip.
    void beginFrame();
    // On: a frame that would show what is on the screen already is not drawn again (a page's
    // canvas keeps its picture until it is drawn into).
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // On: a sprite not made at the size a shown frame draws it is drawn from the nearest size
    // made, stretched, while the look-ahead makes the right one (saved frames are always exact).
    void setStandIns(bool on) { standIns_ = on; }
    void setKeepFrames(long long frames);    // how long an unused texture stays (tests shorten it)
    SDL_Window* window() const { return window_; }

private:
    void makeRenderer(const DrawList& firstFrame);
    void draw(const DrawList& frame);
    void drawSprite(DrawList::const_iterator at, DrawList::const_iterator end);
    SDL_Texture* spriteTexture(DrawList::const_iterator at, DrawList::const_iterator end, SDL_FRect& onScreen);
    bool hidesView(const DrawList& frame, const SDL_Rect& view);
    void fillAround(const SDL_Rect& view);
    void drawText(const DrawItem& item);
    void fillQuad(Vec2 center, Vec2 size, float rotation, Rgba color);
    void endFrame();
    void paceFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // made with the first frame
    std::unique_ptr<SvgTextures> sprites_;
    std::unique_ptr<TextTextures> texts_;
    Camera camera_;
    Vec2 screen_;
    unsigned long long lastPresent_ = 0;  // performance counter at the last present
    std::optional<unsigned long long> frameBegan_;  // performance counter at beginFrame()
    bool offscreen_;
    bool paced_ = true;
    bool prepareInFull_ = false;
    double prepareSeconds_ = 0.004;  // a quarter of a frame
    bool drawOnlyChanges_ = false;
    bool standIns_ = false;
    bool spreadsChanges_ = false;
    bool exactNow_ = false;       // drawing a frame to save: no stand-ins
    bool drewStandIn_ = false;    // the frame drawn last showed one
    std::optional<std::pair<DrawList, Vec2>> shown_;  // what the screen shows, at that size, when known
};

}  // namespace thimble
