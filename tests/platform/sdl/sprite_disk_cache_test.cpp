// Sprites kept rasterised between runs come back as the very pixels made; a kept file that
// is damaged in any way, or is not a regular file at all, is ignored and made again, never
// drawn; the folder is pruned to its cap, the least lately used first.
#include "platform/sdl/sprite_disk_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/sprite_pool.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/sdl_common/svg_rasteriser.h"
#include "platform/sdl_common/svg_textures.h"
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
    static std::string sprite(const char* name) { return test::fileBytes(test::gameAssets() / "sprites" / name); }

    // Read from the cache when kept there, else rasterised and kept, as the game's pool does.
    SDL_Surface* keptOrMade(const std::string& svg, int width, int height) {
        SpritePool pool(1, dir_ / "sprites");
        return pool.makeNow({{{"sprite", width}, &svg, height}}).front();
    }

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
        EXPECT_EQ(cache_.load(svg, 410, made->h), nullptr) << "nothing kept yet";
        cache_.store(svg, 410, made);
        SDL_Surface* kept = cache_.load(svg, 410, made->h);
        EXPECT_TRUE(test::samePixels(made, kept));
        EXPECT_EQ(cache_.load(svg, 411, made->h), nullptr) << "another width is another sprite";
        EXPECT_EQ(cache_.load(svg + " ", 410, made->h), nullptr) << "an edited SVG is another sprite";
        EXPECT_EQ(cache_.load(svg, 410, made->h + 3), nullptr) << "not the height asked for";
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
    SDL_Surface* made = rasteriseSvg(svg, 300);
    ASSERT_NE(made, nullptr);
    const int h = made->h;
    const fs::path file = cache_.fileFor(svg, 300);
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
        {"a body longer than the file", [](std::string& f) { f.resize(48); }},
        {"taller than asked", [](std::string& f) { f[32] = char(f[32] + 3); }},
        {"not ours at all", [](std::string& f) { f = std::string(5000, '\xFF'); }},
        {"another sprite's pixels under this name", [&](std::string& f) {
             SDL_Surface* s = rasteriseSvg(other, 300);
             cache_.store(other, 300, s);
             SDL_FreeSurface(s);
             f = test::fileBytes(cache_.fileFor(other, 300));
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        SDL_FreeSurface(keptOrMade(svg, 300, h));  // kept whole
        std::string bytes = test::fileBytes(file);
        ASSERT_FALSE(bytes.empty());
        d.apply(bytes);
        writeFile(file, bytes);
        EXPECT_EQ(cache_.load(svg, 300, h), nullptr);
        SDL_Surface* again = keptOrMade(svg, 300, h);
        EXPECT_TRUE(test::samePixels(made, again)) << "made again from the SVG";
        SDL_FreeSurface(again);
        SDL_Surface* rewritten = cache_.load(svg, 300, h);
        EXPECT_TRUE(test::samePixels(made, rewritten)) << "and kept whole once more";
        SDL_FreeSurface(rewritten);
    }
    SDL_FreeSurface(made);
}

TEST_F(SpriteDiskCacheTest, AFolderThatCannotBeWrittenKeepsNothing) {
    writeFile(dir_ / "a file", "in the way");
    SpriteDiskCache blocked(dir_ / "a file" / "sprites");
    const std::string svg = sprite("deco_jewel_gems.svg");
    SDL_Surface* made = rasteriseSvg(svg, 120);
    ASSERT_NE(made, nullptr);
    blocked.store(svg, 120, made);
    EXPECT_EQ(blocked.load(svg, 120, made->h), nullptr);
    SpriteDiskCache none({});
    none.store(svg, 120, made);
    EXPECT_EQ(none.load(svg, 120, made->h), nullptr) << "no folder, nothing kept";
    SDL_FreeSurface(made);
}

// Every sprite of the game, kept at a few sizes, is read back by a later start: none is made
// again (making one writes a new file in its place).
TEST_F(SpriteDiskCacheTest, EverySpriteOfTheGameKeptIsReadBackByALaterStart) {
    SvgTextures::Sizes sizes;
    for (const auto& entry : fs::directory_iterator(test::gameAssets() / "sprites"))
        for (float width : {37.0f, 300.0f}) sizes.push_back({entry.path().filename().string(), {width, 1}});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    auto start = [&] {
        SvgTextures textures(test::gameAssets() / "sprites", std::make_unique<SpritePool>(4, dir_ / "sprites"));
        textures.drawWith(renderer);
        textures.make(sizes);
        std::map<std::string, ino_t> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "sprites")) {
            struct stat st {};
            ::stat(entry.path().c_str(), &st);
            files[entry.path().filename().string()] = st.st_ino;
        }
        return files;
    };
    std::map<std::string, ino_t> first = start();
    EXPECT_GE(first.size(), sizes.size() * 9 / 10);
    EXPECT_EQ(start(), first);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A later start draws from the kept files the picture the first start rasterised.
TEST_F(SpriteDiskCacheTest, ALaterStartDrawsTheSamePictureFromTheKeptSprites) {
    const fs::path assets = test::gameAssets();
    DrawList frame;
    for (auto [name, x] : {std::pair{"bg_workshop.svg", 0.0f}, {"ad_app_open.svg", -2.0f}, {"deco_jewel_gems.svg", 3.0f}}) {
        DrawItem d;
        d.image = name;
        d.center = {x, 0};
        d.size = {x == 0 ? 11.25f : 2.0f, x == 0 ? 7.5f : 1.5f};
        d.tint = {1, 1, 1, 1};
        frame.push_back(d);
    }
    auto picture = [&](const char* name) {
        SdlRenderer renderer(assets / "sprites", assets / "fonts", std::make_unique<SpritePool>(2, dir_ / "sprites"), true);
        fs::path png = dir_ / name;
        EXPECT_TRUE(renderer.savePng(frame, png.string()));
        return test::fileBytes(png);
    };
    std::string first = picture("first.png");
    size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "sprites")) kept += entry.is_regular_file();
    EXPECT_EQ(kept, 3u);
    std::string later = picture("later.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == later) << "the same PNG, byte for byte";
}

// What is not a regular file in a kept file's place is never opened for its contents (a FIFO
// would hang the start), and is replaced by the sprite made again; a link's target is left alone.
TEST_F(SpriteDiskCacheTest, AnythingButARegularFileIsSkippedAndReplaced) {
    const std::string svg = sprite("deco_jewel_gems.svg");
    SDL_Surface* made = rasteriseSvg(svg, 200);
    ASSERT_NE(made, nullptr);
    const fs::path file = cache_.fileFor(svg, 200);
    fs::create_directories(file.parent_path());
    const fs::path elsewhere = dir_ / "elsewhere.px";
    struct Intruder {
        const char* what;
        std::function<void()> put;
    };
    const Intruder intruders[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a link to a sound kept file", [&] {
             cache_.store(svg, 200, made);
             fs::rename(file, elsewhere);
             fs::create_symlink(elsewhere, file);
         }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", file); }},
    };
    for (const Intruder& in : intruders) {
        SCOPED_TRACE(in.what);
        fs::remove_all(file);
        in.put();
        EXPECT_EQ(cache_.load(svg, 200, made->h), nullptr);
        SDL_Surface* again = keptOrMade(svg, 200, made->h);
        EXPECT_TRUE(test::samePixels(made, again)) << "made from the SVG";
        SDL_FreeSurface(again);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "replaced by a kept file";
        SDL_Surface* kept = cache_.load(svg, 200, made->h);
        EXPECT_TRUE(test::samePixels(made, kept));
        SDL_FreeSurface(kept);
    }
    EXPECT_TRUE(fs::is_regular_file(elsewhere)) << "a link's target is never touched";
    SDL_FreeSurface(made);
}

// Filled past its cap, the folder loses its least lately used files (a load counts as a use)
// until it is within the cap again; what is not a regular file neither counts nor goes.
TEST_F(SpriteDiskCacheTest, PrunedToItsCapTheLeastLatelyUsedFirst) {
    const fs::path folder = dir_ / "sprites";
    const std::string svg = sprite("deco_jewel_gems.svg");
    SDL_Surface* made = rasteriseSvg(svg, 64);
    ASSERT_NE(made, nullptr);
    cache_.store(svg, 64, made);
    const fs::path used = cache_.fileFor(svg, 64);
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(100);
    for (int i = 0; i < 10; ++i) {
        fs::path f = folder / ("old" + std::to_string(i) + ".px");
        writeFile(f, std::string(1000, char('a' + i)));
        fs::last_write_time(f, start + std::chrono::hours(i));
    }
    fs::last_write_time(used, start);  // the oldest of all, until it is loaded
    SDL_FreeSurface(cache_.load(svg, 64, made->h));
    fs::create_directories(folder / "a folder");
    const std::uintmax_t usedBytes = fs::file_size(used);

    SpriteDiskCache::prune(folder, usedBytes + 4500);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{used.filename().string(), "a folder", "old6.px", "old7.px", "old8.px",
                                              "old9.px"}));
    SpriteDiskCache::prune(folder, 1);
    EXPECT_TRUE(fs::is_directory(folder / "a folder"));
    EXPECT_FALSE(fs::exists(used));
    SpriteDiskCache::prune(dir_ / "no such folder", 1);  // nothing to do, nothing thrown
    SDL_FreeSurface(made);
}

}  // namespace
}  // namespace thimble
