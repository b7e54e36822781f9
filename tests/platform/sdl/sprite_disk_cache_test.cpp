// Sprites kept rasterised between runs come back as the very pixels made, and a kept file
// that is damaged in any way is ignored and made again, never drawn.
#include "platform/sdl/sprite_disk_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/svg_rasteriser.h"
#include "support/same_pixels.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

namespace fs = std::filesystem;

// Binary mode stops newline translation from altering the bytes, and the stream closes at the end
// of the statement, so the file can be read back at once.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SpriteDiskCacheTest : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    // Returns the SVG's bytes, not its path, because the cache identifies a sprite by its content
    // and width.
    static std::string sprite(const char* name) { return test::fileBytes(test::gameAssets() / "sprites" / name); }

    // Declared before the cache, whose folder path is built from it.
    fs::path dir_ = test::freshTempDir();
    SpriteDiskCache cache_{dir_ / "sprites"};
};

// Flat colours, a gradient, soft edges and transparency: all come back as they were made.
TEST_F(SpriteDiskCacheTest, KeptSpritesComeBackAsTheSamePixels) {
    for (const char* name : {"bg_workshop.svg", "deco_bg.svg", "deco_jewel_gems.svg", "ad_app_open.svg"}) {
        SCOPED_TRACE(name);
        std::string svg = sprite(name);
        ASSERT_FALSE(svg.empty());
        SDL_Surface* made = rasteriseSvg(svg, 410);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(cache_.load(svg, 410), nullptr) << "nothing kept yet";
        // The caller still owns the surface after storing it: it is compared and freed below. What
        // load() returns is the caller's to free as well.
        cache_.store(svg, 410, made);
        SDL_Surface* kept = cache_.load(svg, 410);
        EXPECT_TRUE(test::samePixels(made, kept));
        EXPECT_EQ(cache_.load(svg, 411), nullptr) << "another width is another sprite";
        // The added space would not change the drawing, but any change in the bytes has to miss.
        EXPECT_EQ(cache_.load(svg + " ", 410), nullptr) << "an edited SVG is another sprite";
        SDL_FreeSurface(kept);
        SDL_FreeSurface(made);
    }
}

// Each entry edits the file's bytes in memory; the test then writes them back over the kept file.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

TEST_F(SpriteDiskCacheTest, ADamagedFileIsIgnoredAndMadeAgain) {
    const std::string svg = sprite("bg_workshop.svg"), other = sprite("deco_jewel_gems.svg");
    // The job points at svg and the cache rather than holding copies, so both must outlive it.
    const SvgJob job{&svg, 300, &cache_};
    SDL_Surface* made = rasteriseSvg(svg, 300);
    ASSERT_NE(made, nullptr);
    const fs::path file = cache_.fileFor(svg, 300);
    // The numbered positions refer to fixed places in the kept file's header, so a change of that
    // layout has to be carried over here. Flipping a bit with ^= is certain to change the byte,
    // whatever it held. The swap exchanges bytes 28 to 31 with bytes 32 to 35.
    const Damage damages[] = {
        {"empty", [](std::string& f) { f.clear(); }},
        {"cut in the header", [](std::string& f) { f.resize(20); }},
        {"cut in the pixels", [](std::string& f) { f.resize(f.size() - 5); }},
        {"a byte more", [](std::string& f) { f += 'x'; }},
        {"a pixel changed", [](std::string& f) { f[f.size() / 2] ^= 0x10; }},
        {"the last run changed", [](std::string& f) { f[f.size() - 1] ^= 0x01; }},
        {"another layout", [](std::string& f) { f[7] = '1'; }},
        {"width and height swapped", [](std::string& f) { std::swap_ranges(&f[28], &f[32], &f[32]); }},
        {"another pixel format", [](std::string& f) { f[36] ^= 0x01; }},
        {"another rasteriser", [](std::string& f) { f[41] ^= 0x01; }},
        {"a body longer than any picture", [](std::string& f) { f[47] = char(0x7F); }},
        {"not ours at all", [](std::string& f) { f = std::string(5000, '\xFF'); }},
        {"another sprite's pixels under this name", [&](std::string& f) {
             // This file is whole and valid in itself, just kept for another SVG, so its own
             // consistency cannot give it away. Only a check against the SVG asked for can.
             SDL_Surface* s = rasteriseSvg(other, 300);
             cache_.store(other, 300, s);
             SDL_FreeSurface(s);
             f = test::fileBytes(cache_.fileFor(other, 300));
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Called for its side effect: it leaves an undamaged file on disk for this round to spoil.
        SDL_FreeSurface(makeSprite(job));  // kept whole
        std::string bytes = test::fileBytes(file);
        ASSERT_FALSE(bytes.empty());
        d.apply(bytes);
        writeFile(file, bytes);
        // Has to come before makeSprite, which writes a good file again and would hide a damaged
        // one being accepted.
        EXPECT_EQ(cache_.load(svg, 300), nullptr);
        SDL_Surface* again = makeSprite(job);
        EXPECT_TRUE(test::samePixels(made, again)) << "made again from the SVG";
        SDL_FreeSurface(again);
        SDL_Surface* rewritten = cache_.load(svg, 300);
        EXPECT_TRUE(test::samePixels(made, rewritten)) << "and kept whole once more";
        SDL_FreeSurface(rewritten);
    }
    SDL_FreeSurface(made);
}

TEST_F(SpriteDiskCacheTest, AFolderThatCannotBeWrittenKeepsNothing) {
    // A plain file sits where a parent folder is needed, so the cache folder cannot be created
    // beneath it.
    writeFile(dir_ / "a file", "in the way");
    SpriteDiskCache blocked(dir_ / "a file" / "sprites");
    const std::string svg = sprite("deco_jewel_gems.svg");
    // Failing to keep a sprite must not cost the caller the sprite itself.
    SDL_Surface* made = makeSprite({&svg, 120, &blocked});
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(blocked.load(svg, 120), nullptr);
    SDL_FreeSurface(made);
    EXPECT_EQ(SpriteDiskCache({}).load(svg, 120), nullptr) << "no folder, nothing kept";
}

// A later start draws from the kept files the picture the first start rasterised.
TEST_F(SpriteDiskCacheTest, ALaterStartDrawsTheSamePictureFromTheKeptSprites) {
    const fs::path assets = test::gameAssets();
    DrawList frame;
    for (auto [name, x] : {std::pair{"bg_workshop.svg", 0.0f}, {"ad_app_open.svg", -2.0f}, {"deco_jewel_gems.svg", 3.0f}}) {
        DrawItem d;
        d.image = name;
        d.center = {x, 0};
        // The sprite at x 0 fills the whole 11.25 x 7.5 view as a backdrop, and the other two are
        // 2 x 1.5 on top of it.
        d.size = {x == 0 ? 11.25f : 2.0f, x == 0 ? 7.5f : 1.5f};
        d.tint = {1, 1, 1, 1};
        frame.push_back(d);
    }
    auto picture = [&](const char* name) {
        // A new renderer each time stands for a new start of the program: nothing in memory
        // carries over, only the files in the shared cache folder.
        SdlRenderer renderer(assets / "sprites", assets / "fonts", true, {1200, 800}, dir_ / "sprites");
        fs::path png = dir_ / name;
        EXPECT_TRUE(renderer.savePng(frame, png.string()));
        return test::fileBytes(png);
    };
    std::string first = picture("first.png");
    size_t kept = 0;
    // Each regular file adds 1, and three sprites at one size each make three. The PNG files go
    // one folder up, so they are not counted.
    for (const auto& entry : fs::directory_iterator(dir_ / "sprites")) kept += entry.is_regular_file();
    EXPECT_EQ(kept, 3u);
    std::string later = picture("later.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == later) << "the same PNG, byte for byte";
}

}  // namespace
}  // namespace thimble
