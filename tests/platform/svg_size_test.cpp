/*
 * Checks the size read from an SVG's text in three ways: against hand-written roots with known
 * sizes, against roots that must be refused, and against SDL_image's rasteriser for the shipped
 * sprites. The last check ties the text reader to what is really drawn.
 */
#include "platform/svg_size.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace thimble {
namespace {

TEST(SvgSizeTest, ReadsTheRootElementsSizeInEveryAuthoredForm) {
    // Puts more than 5000 bytes before the root, so a reader that looks only at the start of the
    // text would miss it.
    const std::string longHeader = "<?xml version=\"1.0\"?>\n<!-- " + std::string(5000, '-').replace(0, 1, "x") +
                                   " -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"/>";
    struct Case {
        const char* what;
        std::string svg;
        float width, height;
    };
    // Units convert at 96 pixels to the inch, and 72pt, 25.4mm and 2.54cm are each one inch. In a
    // viewBox the last two numbers are the size: "5,5,60,45" gives 60 by 45.
    const Case cases[] = {
        {"double quotes", R"(<svg width="40" height="30"></svg>)", 40, 30},
        {"single quotes", "<svg width='40' height='30'></svg>", 40, 30},
        {"pixels", R"(<svg width="40px" height="30px"/>)", 40, 30},
        {"inches and points", R"(<svg width="1in" height="72pt"/>)", 96, 96},
        {"millimetres", R"(<svg width="25.4mm" height="2.54cm"/>)", 96, 96},
        {"viewBox only", R"(<svg viewBox="0 0 120 80"/>)", 120, 80},
        {"viewBox with commas", R"(<svg viewBox="5,5,60,45"/>)", 60, 45},
        {"percentages take the viewBox", R"(<svg width="100%" height="100%" viewBox="0 0 64 48"/>)", 64, 48},
        {"width wins over the viewBox", R"(<svg width="200" height="100" viewBox="0 0 20 10"/>)", 200, 100},
        {"a long header before the root", longHeader, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<SvgSize> got = svgNaturalSize(c.svg);
        ASSERT_TRUE(got);
        EXPECT_NEAR(got->width, c.width, 1e-3);
        EXPECT_NEAR(got->height, c.height, 1e-3);
    }
}

// A side must be a finite positive number of at most 8192. A negative width is refused even when a
// viewBox could supply the size.
TEST(SvgSizeTest, RefusesWhatNamesNoSize) {
    const char* cases[] = {"", "not xml at all", "<png width=\"4\" height=\"4\"/>", "<svg/>",
                           "<svg width=\"wide\" height=\"4\"/>", "<svg viewBox=\"0 0 0 10\"/>",
                           "<svg width=\"10\" height=\"10\">", "<svg width=\"nan\" height=\"4\"/>",
                           "<svg width=\"4\" height=\"inf\"/>", "<svg width=\"1e30\" height=\"4\"/>",
                           "<svg width=\"8193\" height=\"4\"/>", "<svg width=\"-4\" height=\"4\" viewBox=\"0 0 4 4\"/>",
                           "<svg viewBox=\"0 0 4 1e39\"/>"};
    for (const char* svg : cases) {
        EXPECT_FALSE(svgNaturalSize(svg)) << svg;
        // The two functions must agree: where there is no size, there is a reason to show.
        EXPECT_FALSE(svgSizeProblem(svg).empty()) << svg;
    }
    EXPECT_TRUE(svgNaturalSize("<svg width=\"8192\" height=\"1\"/>"));
}

// The size read from the text is the one the rasteriser gives (rounded up to whole pixels),
// for every sprite the game ships.
TEST(SvgSizeTest, MatchesTheRasterisedSizeOfEveryShippedSprite) {
    // Counts the sprites compared, so that a folder without any SVG fails instead of passing
    // unnoticed.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(THIMBLE_SOURCE_ASSETS) / "sprites")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::optional<SvgSize> size = svgNaturalSize(text);
        ASSERT_TRUE(size);
        // SDL reads straight from `text` without copying it, so the string must live until the
        // load is done. The loader leaves the stream open, hence the close here.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
        SDL_Surface* s = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr);
        // A width of 40.2 in the text needs 41 pixels.
        EXPECT_EQ(s->w, int(std::ceil(size->width)));
        EXPECT_EQ(s->h, int(std::ceil(size->height)));
        SDL_FreeSurface(s);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace thimble
