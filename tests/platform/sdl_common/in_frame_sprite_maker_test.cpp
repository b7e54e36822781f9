// A page's large sprites are made a strip of rows at a time between frames: the strips put
// together look as the sprite made whole (to the rasteriser's own tolerance, far below a row
// out of place), small ones come whole with the very same pixels, a frame that needs a
// half-made sprite gets it finished (never made twice), and a list replaced meanwhile drops
// what it no longer names.
#include "platform/sdl_common/in_frame_sprite_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/sdl_common/svg_rasteriser.h"
#include "support/same_pixels.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// How far apart two RGBA32 surfaces of one size are: the mean over their pixels of the largest
// difference of a premultiplied channel (0-255), with `b` read `shift` rows lower.
double meanDifference(const SDL_Surface* a, const SDL_Surface* b, int shift = 0) {
    double sum = 0;
    for (int y = 0; y + shift < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
            const Uint8* q = static_cast<const Uint8*>(b->pixels) + (y + shift) * b->pitch + x * 4;
            int worst = std::abs(p[3] - q[3]);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] * p[3] - q[c] * q[3]) / 255);
            sum += worst;
        }
    return sum / (double(a->w) * (a->h - shift));
}

// The look-ahead's one sprite, taken with no time to spare (a strip a call); `calls` counts them.
SDL_Surface* takeOne(InFrameSpriteMaker& maker, int& calls) {
    for (calls = 1; calls < 10000; ++calls)
        if (std::optional<SpriteMaker::Made> made = maker.next(0)) return made->second;
    return nullptr;
}

struct Sprite {
    const char* file;
    int width;
    bool inStrips;
};

// The backdrops at a phone's sizes (the view at pixel ratios 2 and 3), and sprites too small to split.
const Sprite kSprites[] = {
    {"bg_workshop.svg", 2760, true}, {"menu_shop.svg", 1840, true},  {"cutting_table.svg", 2760, true},
    {"deco_bg.svg", 1840, true},     {"catalogue_bg.svg", 2760, true}, {"material_line.svg", 100, false},
    {"ui_play.svg", 400, false},
};

TEST(InFrameSpriteMakerTest, ALargeSpriteMadeInStripsLooksAsMadeWholeASmallOneIsTheSame) {
    for (const Sprite& s : kSprites) {
        SCOPED_TRACE(std::string(s.file) + " at " + std::to_string(s.width) + " px");
        std::string bytes = test::fileBytes(test::gameAssets() / "sprites" / s.file);
        SDL_Surface* whole = rasteriseSvg(bytes, s.width);
        ASSERT_NE(whole, nullptr);
        InFrameSpriteMaker maker;
        maker.lookAhead({{{s.file, s.width}, &bytes, whole->h}});
        int calls = 0;
        SDL_Surface* made = takeOne(maker, calls);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(maker.made(), 1);
        ASSERT_EQ(made->w, whole->w);
        ASSERT_EQ(made->h, whole->h);
        if (s.inStrips) {
            EXPECT_GT(calls, 10) << "made a strip at a time";
            EXPECT_LT(meanDifference(whole, made), 0.1);
            EXPECT_GT(meanDifference(whole, whole, 1), 0.5) << "a row out of place would show";
        } else {
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(test::samePixels(whole, made));
        }
        SDL_FreeSurface(whole);
        SDL_FreeSurface(made);
    }
}

// Once the maker knows its rate, a middling sprite it has no time for comes in strips too,
// looking as one made whole; with the time, it is made whole.
TEST(InFrameSpriteMakerTest, AMiddlingSpriteThatWouldOverrunTheTimeIsMadeInStrips) {
    std::string bytes = test::fileBytes(test::gameAssets() / "sprites" / "ui_play.svg");
    SDL_Surface* whole = rasteriseSvg(bytes, 400);
    ASSERT_NE(whole, nullptr);
    const SpriteMaker::Job first{{"first", 300}, &bytes, 300}, play{{"play", 400}, &bytes, whole->h};
    InFrameSpriteMaker maker;
    maker.lookAhead({first, play});
    std::optional<SpriteMaker::Made> learnt = maker.next(0);  // made whole: nothing measured yet
    ASSERT_TRUE(learnt.has_value());
    SDL_FreeSurface(learnt->second);
    int calls = 0;
    SDL_Surface* made = takeOne(maker, calls);
    ASSERT_NE(made, nullptr);
    EXPECT_GT(calls, 3) << "made a strip at a time";
    EXPECT_LT(meanDifference(whole, made), 0.1);
    SDL_FreeSurface(made);
    maker.lookAhead({{{"again", 400}, &bytes, whole->h}});
    std::optional<SpriteMaker::Made> roomy = maker.next(10);
    ASSERT_TRUE(roomy.has_value());
    EXPECT_TRUE(test::samePixels(whole, roomy->second));
    SDL_FreeSurface(roomy->second);
    SDL_FreeSurface(whole);
}

TEST(InFrameSpriteMakerTest, ASpriteHalfMadeIsFinishedForTheFrameOrDroppedWithItsList) {
    std::string big = test::fileBytes(test::gameAssets() / "sprites" / "cutting_table.svg");
    std::string small = test::fileBytes(test::gameAssets() / "sprites" / "deco_slot.svg");
    const SpriteMaker::Job table{{"table", 1200}, &big, 580}, slot{{"slot", 40}, &small, 40};
    SDL_Surface* whole = rasteriseSvg(big, 1200);

    InFrameSpriteMaker needed;
    needed.lookAhead({table, slot});
    ASSERT_FALSE(needed.next(0).has_value()) << "a strip of the table, not the whole";
    needed.lookAhead({slot, table});  // still named: kept under way
    std::vector<SDL_Surface*> now = needed.makeNow({table});
    ASSERT_NE(now[0], nullptr);
    EXPECT_LT(meanDifference(whole, now[0]), 0.1);
    EXPECT_EQ(needed.made(), 1) << "finished, not made again";
    std::optional<SpriteMaker::Made> rest = needed.next(1);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->first, slot.key);
    EXPECT_FALSE(needed.next(1).has_value()) << "the table is the frame's now";
    SDL_FreeSurface(now[0]);
    SDL_FreeSurface(rest->second);

    InFrameSpriteMaker replaced;
    replaced.lookAhead({table});
    ASSERT_FALSE(replaced.next(0).has_value());
    replaced.lookAhead({slot});  // the half-made table freed (the sanitizers say so)
    std::optional<SpriteMaker::Made> only = replaced.next(1);
    ASSERT_TRUE(only.has_value());
    EXPECT_EQ(only->first, slot.key);
    EXPECT_FALSE(replaced.next(1).has_value());
    SDL_FreeSurface(only->second);
    SDL_FreeSurface(whole);
}

}  // namespace
}  // namespace thimble
