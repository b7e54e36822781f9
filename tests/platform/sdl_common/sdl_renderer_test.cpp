#include "platform/sdl_common/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

struct Rgb {
    int r, g, b;
};

const Rgb kCream{0xFF, 0xF4, 0xE6};
const Rgb kPlum{0x6D, 0x4C, 0x72};

std::filesystem::path fixtureSprites() { return std::filesystem::path(THIMBLE_TEST_FIXTURES) / "sprites"; }

std::filesystem::path tempPng(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("thimble_" + std::to_string(getpid()) + "_" + name);
}

DrawItem sprite(std::string image, Vec2 center, Vec2 size, Rgba tint = {}, float rotation = 0,
                std::string layer = "Default") {
    DrawItem d;
    d.image = std::move(image);
    d.center = center;
    d.size = size;
    d.tint = tint;
    d.rotation = rotation;
    d.layer = std::move(layer);
    return d;
}

DrawItem rect(Vec2 center, Vec2 size, Rgba color) {
    DrawItem d;
    d.kind = DrawItem::Kind::Rect;
    d.center = center;
    d.size = size;
    d.tint = color;
    d.ui = true;
    return d;
}

// A saved PNG read back, probed at world positions of a window of the given size.
class Png {
public:
    Png(const std::filesystem::path& file, Vec2 screen) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        camera_.setScreen(screen.x, screen.y);
    }
    ~Png() { SDL_FreeSurface(surface_); }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb atPixel(int x, int y) const {
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb at(Vec2 world) const {
        Vec2 px = camera_.worldToScreen(world);
        return atPixel(int(px.x), int(px.y));
    }

private:
    SDL_Surface* surface_ = nullptr;
    Camera camera_;
};

void expectNear(Rgb got, Rgb want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

class SdlRendererTest : public testing::Test {
protected:
    void SetUp() override { renderer_ = std::make_unique<SdlRenderer>(fixtureSprites(), test::gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true); }
    void TearDown() override { std::filesystem::remove(file_); }

    Png render(const DrawList& frame) {
        EXPECT_TRUE(renderer_->savePng(frame, file_.string()));
        return Png(file_, renderer_->screenSize());
    }

    std::unique_ptr<SdlRenderer> renderer_;
    std::filesystem::path file_ = tempPng(testing::UnitTest::GetInstance()->current_test_info()->name() +
                                          std::string(".png"));
};

TEST_F(SdlRendererTest, DrawsTintedRotatedMirroredSpritesInOrderUnderTheUi) {
    DrawList frame = {
        sprite("white_square.svg", {-4, 2}, {1, 1}, {1, 0, 0, 1}),
        sprite("white_square.svg", {-3.6f, 2}, {1, 1}, {0, 0, 1, 1}, 0, "Mold"),
        sprite("two_tone.svg", {0, 2}, {2, 1}),
        sprite("two_tone.svg", {3, 0}, {2, 1}, {1, 1, 1, 1}, 90),
        sprite("two_tone.svg", {0, -2}, {-3, 1.5f}),
        sprite("no_such_sprite.svg", {-4, -2}, {1, 1}),
        rect({-4.2f, 2}, {0.3f, 0.3f}, {0, 1, 0, 1}),
        rect({-0.75f, 2}, {0.3f, 0.3f}, {0, 0, 0, 0.5f}),
    };
    Png png = render(frame);
    ASSERT_TRUE(png.loaded());
    EXPECT_EQ(png.width(), 1200);
    EXPECT_EQ(png.height(), 800);

    struct Probe {
        const char* what;
        Vec2 world;
        Rgb want;
    };
    const Probe probes[] = {
        {"background", {-2, 3.4f}, kCream},
        {"red tint on the default layer", {-4.4f, 2}, {255, 0, 0}},
        {"blue sprite drawn later covers the red one", {-3.8f, 2}, {0, 0, 255}},
        {"ui rect above the world", {-4.2f, 2}, {0, 255, 0}},
        {"white half unrotated", {-0.4f, 2}, {255, 255, 255}},
        {"black half unrotated", {0.5f, 2}, {0, 0, 0}},
        {"half-transparent rect blends", {-0.75f, 2}, {128, 128, 128}},
        {"rotated a quarter turn: white half below", {3, -0.5f}, {255, 255, 255}},
        {"rotated a quarter turn: black half above", {3, 0.5f}, {0, 0, 0}},
        {"rotation moved the white half away", {2.3f, 0}, kCream},
        {"mirrored: black half on the left", {-1, -2}, {0, 0, 0}},
        {"mirrored: white half on the right", {1, -2}, {255, 255, 255}},
        {"drawn at its size, not the SVG's", {1.4f, -2}, {255, 255, 255}},
        {"missing sprite is a magenta placeholder", {-4, -2}, {255, 0, 255}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        expectNear(png.at(p.world), p.want);
    }
}

TEST_F(SdlRendererTest, DrawsTextAboveTheRectUnderIt) {
    DrawItem label;
    label.kind = DrawItem::Kind::Text;
    label.text = "Hello";
    label.center = {0, 0};
    label.fontSize = 1;
    label.tint = {0.29f, 0.17f, 0.31f, 1};
    label.ui = true;
    Png png = render({rect({0, 0}, {6, 2}, {1, 1, 1, 1}), label});
    ASSERT_TRUE(png.loaded());

    int inked = 0, paper = 0, left = 1200, right = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 300; x < 900; ++x) {
            Rgb c = png.atPixel(x, y);
            if (c.r == 255 && c.g == 255 && c.b == 255) ++paper;
            if (c.r < 90 && c.g < 60 && c.b < 90) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(inked, 500) << "text in its colour over the rect";
    EXPECT_GT(paper, 10000) << "the rect stays white around the letters";
    EXPECT_NEAR((left + right) / 2.0, 600, 20) << "centred on the item's centre";
}

// The renderer comes with the first frame (whose sprites the worker starts on meanwhile);
// until then the screen is the window's pixels, the size that frame is drawn at.
TEST_F(SdlRendererTest, TheFirstFrameMakesTheRendererAtTheWindowsPixelSize) {
    EXPECT_EQ(SDL_GetRenderer(renderer_->window()), nullptr);
    EXPECT_EQ(renderer_->screenSize(), (Vec2{1200, 800}));
    Png png = render({sprite("white_square.svg", {0, 0}, {1, 1}, {0, 1, 0, 1})});
    EXPECT_NE(SDL_GetRenderer(renderer_->window()), nullptr);
    EXPECT_EQ(renderer_->spriteRasterisations(), 1) << "made once, by the worker or by the frame";
    ASSERT_TRUE(png.loaded());
    EXPECT_EQ(png.width(), 1200);
    expectNear(png.at({0, 0}), {0, 255, 0});
    expectNear(png.at({1, 0}), kCream);
}

// A screen from 4:3 to 21:9 is filled to its edges, with a unit as large as the play area
// allows; only a window beyond that range gets bars, on the sides that are too long.
TEST_F(SdlRendererTest, FillsScreensFrom4By3To21By9AndLetterboxesOnlyBeyond) {
    struct Case {
        const char* what;
        int w, h;
        float pixelsPerUnit;
        int barX, barY;  // the width of each side's bars
    } cases[] = {
        {"3:2", 1200, 800, 800 / 7.5f, 0, 0},
        {"a wide 15:8 window", 1500, 800, 800 / 7.5f, 0, 0},
        {"21:9", 1750, 750, 100, 0, 0},
        {"wider than 21:9", 2100, 800, 800 / 7.5f, 117, 0},
        {"a tall 1200 x 880", 1200, 880, 1200 / 11.25f, 0, 0},
        {"4:3", 1200, 900, 1200 / 11.25f, 0, 0},
        {"taller than 4:3", 1200, 1000, 1200 / 11.25f, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->resize({float(c.w), float(c.h)});
        ASSERT_EQ(renderer_->screenSize(), (Vec2{float(c.w), float(c.h)}));
        Png png = render({sprite("white_square.svg", {0, 0}, {1, 1}, {0, 1, 0, 1})});
        ASSERT_TRUE(png.loaded());
        EXPECT_EQ(png.width(), c.w);
        const int half = int(c.pixelsPerUnit / 2), mx = c.w / 2, my = c.h / 2;
        struct Probe {
            const char* what;
            int x, y;
            Rgb want;
        };
        const bool bars = c.barX || c.barY;
        const Probe probes[] = {
            {"left edge", c.barX / 2, my, c.barX ? kPlum : kCream},
            {"top edge", mx, c.barY / 2, c.barY ? kPlum : kCream},
            {"bottom-right corner", c.w - 1, c.h - 1, bars ? kPlum : kCream},
            {"just inside the view", c.barX + 3, c.barY + 3, kCream},
            {"the unit square's left", mx - half + 2, my, {0, 255, 0}},
            {"the unit square's right", mx + half - 3, my, {0, 255, 0}},
            {"left of the unit square", mx - half - 3, my, kCream},
            {"right of the unit square", mx + half + 3, my, kCream},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            expectNear(png.atPixel(p.x, p.y), p.want);
        }
    }
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The first frame rasterises its sprites side by side; the picture is the one a renderer
// that made them one frame at a time draws, and a missing or damaged sprite warns once.
TEST(SdlRendererBatchTest, AFrameOfNewSpritesDrawsAsTheSameSpritesMadeOneByOne) {
    std::filesystem::path dir = test::freshTempDir();
    std::filesystem::copy(fixtureSprites(), dir);
    std::ofstream(dir / "damaged_in_a_batch.svg") << "<svg width='10' height=";
    DrawList frame = {
        sprite("two_tone.svg", {-3, 2}, {4, 2}),
        sprite("white_square.svg", {-4, 2}, {1, 1}, {1, 0, 0, 1}),
        sprite("missing_in_a_batch.svg", {0, 0}, {1, 1}),
        sprite("two_tone.svg", {3, 0}, {2, 1}, {1, 1, 1, 1}, 30),
        sprite("damaged_in_a_batch.svg", {2, -2}, {1, 1}),
        sprite("white_square.svg", {0, -2}, {-3, 1.5f}, {0, 0, 1, 0.5f}),
    };
    auto picture = [&](bool oneByOne, const std::string& name) {
        SdlRenderer renderer(dir, test::gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true);
        std::filesystem::path png = tempPng(name);
        if (oneByOne) {
            for (const DrawItem& item : frame) EXPECT_TRUE(renderer.savePng({item}, png.string()));
        }
        long long before = renderer.spriteRasterisations();
        EXPECT_TRUE(renderer.savePng(frame, png.string()));
        EXPECT_EQ(renderer.spriteRasterisations() - before, oneByOne ? 0 : 4) << "each new size made once";
        std::string bytes = test::fileBytes(png);
        std::filesystem::remove(png);
        return bytes;
    };
    testing::internal::CaptureStderr();
    std::string together = picture(false, "together.png");
    std::string warnings = testing::internal::GetCapturedStderr();
    std::string alone = picture(true, "alone.png");
    ASSERT_FALSE(together.empty());
    EXPECT_TRUE(together == alone) << "the same PNG, byte for byte";
    EXPECT_EQ(count(warnings, "missing_in_a_batch.svg"), 1u) << warnings;
    EXPECT_EQ(count(warnings, "damaged_in_a_batch.svg"), 1u) << warnings;
    std::filesystem::remove_all(dir);
}

// Where the lowest sprite hides the whole view the clear is skipped: every picture, skipped
// or not, is the one drawn over a cleared view (a see-through rect below the backdrop keeps
// the clear), letterbox bars included.
TEST(SdlRendererBackdropTest, AFrameOverAnOpaqueBackdropIsThePictureOverAClearedView) {
    std::filesystem::path dir = test::freshTempDir();
    std::filesystem::copy(fixtureSprites(), dir);
    // Painted past the edges, so the rasterised picture is opaque to its last row at any size.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">)";
    std::ofstream(dir / "backdrop.svg") << svg << R"(<rect x="-10" y="-10" width="320" height="220" fill="#2A9D8F"/>
        <circle cx="150" cy="100" r="60" fill="#F4A261"/></svg>)";
    std::ofstream(dir / "see_through.svg") << svg << R"(<rect x="-10" y="-10" width="320" height="90" fill="#2A9D8F"/>
        <rect x="-10" y="80" width="320" height="40" fill="#2A9D8F" fill-opacity="0.5"/>
        <rect x="-10" y="120" width="320" height="90" fill="#2A9D8F"/></svg>)";
    const Vec2 view{11.25f, 7.5f};
    const float pixel = view.x / 1200;
    struct Backdrop {
        const char* what;
        DrawItem item;
    };
    const Backdrop backdrops[] = {
        {"opaque, the view's size", sprite("backdrop.svg", {0, 0}, view)},
        {"opaque, larger than the view, tinted", sprite("white_square.svg", {0.5f, 0}, {13, 13}, {0.9f, 0.5f, 0.3f, 1})},
        {"a little narrower", sprite("backdrop.svg", {0, 0}, {view.x - pixel, view.y})},
        {"shifted by half a pixel", sprite("backdrop.svg", {pixel / 2, pixel / 2}, view)},
        // In the wide window it spans 149.15 to 1350.05, which the software renderer truncates to 149 + 1200.
        {"reaching the edges only before truncation", sprite("backdrop.svg", {-0.4f * pixel, 0}, {view.x + 0.9f * pixel, view.y})},
        {"faded", sprite("backdrop.svg", {0, 0}, view, {1, 1, 1, 0.5f})},
        {"turned a little", sprite("backdrop.svg", {0, 0}, view, {}, 3)},
        {"see-through across the middle", sprite("see_through.svg", {0, 0}, view)},
    };
    for (Vec2 window : {Vec2{1200, 900}, Vec2{1500, 800}}) {
        SdlRenderer renderer(dir, test::gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true, window);
        for (const Backdrop& b : backdrops) {
            SCOPED_TRACE(std::string(b.what) + " in a " + std::to_string(int(window.x)) + " x " +
                         std::to_string(int(window.y)) + " window");
            DrawItem above = sprite("white_square.svg", {1, 1}, {1, 1}, {1, 0, 0, 0.5f});
            std::filesystem::path png = tempPng("backdrop.png");
            ASSERT_TRUE(renderer.savePng({b.item, above}, png.string()));
            std::string over = test::fileBytes(png);
            ASSERT_TRUE(renderer.savePng({rect({-5, -3}, {0.5f, 0.5f}, {0, 0, 0, 0}), b.item, above}, png.string()));
            std::string overCleared = test::fileBytes(png);
            std::filesystem::remove(png);
            ASSERT_FALSE(over.empty());
            EXPECT_TRUE(over == overCleared) << "the same PNG, byte for byte";
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace thimble

namespace thimble {
namespace {

// A page's canvas keeps its picture: a frame that shows what is there already is not drawn
// again, while a changed list, a new screen size or lost textures draw it anew. Off (the
// desktop), every frame is drawn.
TEST(SdlRendererChangesTest, OnlyAFrameThatLooksDifferentIsDrawnWhenAskedSo) {
    for (bool onlyChanges : {true, false}) {
        SCOPED_TRACE(onlyChanges ? "only changes" : "every frame");
        SdlRenderer r(fixtureSprites(), test::gameAssets() / "fonts", makeDesktopPngSpriteMaker(), true);
        r.setDrawOnlyChanges(onlyChanges);
        const DrawList square = {sprite("white_square.svg", {0, 0}, {1, 1}, {0, 1, 0, 1})};
        auto centre = [&] {
            SDL_Renderer* sdl = SDL_GetRenderer(r.window());
            Vec2 s = r.screenSize();
            SDL_Rect at{int(s.x / 2), int(s.y / 2), 1, 1};
            Uint8 px[4] = {};
            EXPECT_EQ(SDL_RenderReadPixels(sdl, &at, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
            return Rgb{px[0], px[1], px[2]};
        };
        auto scribble = [&] {  // what the screen holds changed behind the renderer's back
            SDL_SetRenderDrawColor(SDL_GetRenderer(r.window()), 255, 0, 0, 255);
            SDL_RenderClear(SDL_GetRenderer(r.window()));
        };
        r.present(square);
        expectNear(centre(), {0, 255, 0});
        scribble();
        r.present(square);
        expectNear(centre(), onlyChanges ? Rgb{255, 0, 0} : Rgb{0, 255, 0});
        DrawList moved = square;
        moved[0].center = {2, 0};
        r.present(moved);
        expectNear(centre(), kCream);
        scribble();
        r.resize({900, 600});
        r.present(moved);
        expectNear(centre(), kCream);
        scribble();
        r.dropTextures();
        r.present(moved);
        expectNear(centre(), kCream);
    }
}

// The page's maker, counting the sprites a frame had to make on the spot.
class CountingMaker : public InFrameSpriteMaker {
public:
    explicit CountingMaker(int& onTheSpot) : onTheSpot_(onTheSpot) {}
    std::vector<SDL_Surface*> makeNow(const std::vector<Job>& jobs) override {
        onTheSpot_ += int(jobs.size());
        return InFrameSpriteMaker::makeNow(jobs);
    }
private:
    int& onTheSpot_;
};

// A sprite drawn at a size not made yet (a tween grows it) is drawn from a size made, and the
// look-ahead makes its own size, which the next frame draws even if nothing else changed.
// A file never made at any size is made on the spot, without the grown sizes drawn after it,
// and a saved frame is always exact.
TEST(SdlRendererStandInTest, ASizeNotMadeYetIsDrawnFromAnotherWhileTheLookAheadMakesIt) {
    int onTheSpot = 0;
    SdlRenderer r(fixtureSprites(), test::gameAssets() / "fonts", std::make_unique<CountingMaker>(onTheSpot), true);
    r.setPaced(false);
    r.setPrepareSeconds(1);  // time enough to make a size whole in the frame after its stand-in
    r.setDrawOnlyChanges(true);
    r.setStandIns(true);
    auto centre = [&] {
        Vec2 s = r.screenSize();
        SDL_Rect at{int(s.x / 2), int(s.y / 2), 1, 1};
        Uint8 px[4] = {};
        EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(r.window()), &at, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
        return Rgb{px[0], px[1], px[2]};
    };
    auto scribble = [&] {
        SDL_SetRenderDrawColor(SDL_GetRenderer(r.window()), 255, 0, 0, 255);
        SDL_RenderClear(SDL_GetRenderer(r.window()));
    };
    const Rgba green{0, 1, 0, 1};
    r.present({sprite("white_square.svg", {0, 0}, {1, 1}, green)});
    EXPECT_EQ(onTheSpot, 1) << "no size of it was made";
    const DrawList grown = {sprite("white_square.svg", {0, 0}, {3, 3}, green)};
    const long long made = r.spriteRasterisations();
    r.present(grown);
    EXPECT_EQ(onTheSpot, 1) << "the grown size was made on the spot";
    expectNear(centre(), {0, 255, 0});
    EXPECT_EQ(r.spriteRasterisations(), made + 1) << "the look-ahead made the grown size";
    scribble();
    r.present(grown);
    expectNear(centre(), {0, 255, 0});  // drawn again, now at its own size
    scribble();
    r.present(grown);
    expectNear(centre(), {255, 0, 0});  // nothing changed since: not drawn
    EXPECT_EQ(r.spriteRasterisations(), made + 1);
    r.present({sprite("two_tone.svg", {-3, 0}, {1, 1}), sprite("white_square.svg", {0, 0}, {2, 2}, green)});
    EXPECT_EQ(onTheSpot, 2) << "only the new file is made on the spot";
    std::filesystem::path png = tempPng("exact.png");
    ASSERT_TRUE(r.savePng({sprite("white_square.svg", {0, 0}, {5, 5}, green)}, png.string()));
    std::filesystem::remove(png);
    EXPECT_EQ(onTheSpot, 3) << "a saved frame draws every sprite at its own size";
}

// On a page, the next scenes' sprites get what is left of the frame's time after its own work:
// a frame that worked past it makes one sprite, a quick one several.
TEST(SdlRendererBudgetTest, TheLookAheadGetsWhatTheFrameLeavesAndAlwaysOneSprite) {
    SdlRenderer r(fixtureSprites(), test::gameAssets() / "fonts", std::make_unique<InFrameSpriteMaker>(), true);
    r.setPaced(false);
    r.setPrepareSeconds(0.05);
    const DrawList shown = {sprite("two_tone.svg", {0, 0}, {1, 1})};
    r.present(shown);
    DrawList upcoming;
    for (float side : {1.0f, 1.3f, 1.7f, 2.2f, 2.9f, 3.8f}) upcoming.push_back(sprite("white_square.svg", {0, 0}, {side, side}));
    r.prepare(upcoming);
    long long made = r.spriteRasterisations();
    r.beginFrame();
    SDL_Delay(60);  // the game's own work took the whole budget
    r.present(shown);
    EXPECT_EQ(r.spriteRasterisations(), made + 1);
    made = r.spriteRasterisations();
    r.beginFrame();
    r.present(shown);
    EXPECT_GT(r.spriteRasterisations(), made + 1);
}

}  // namespace
}  // namespace thimble
