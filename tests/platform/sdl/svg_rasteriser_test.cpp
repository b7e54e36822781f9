// Sprites rasterised side by side on worker threads are the very pixels one thread makes.
#include "platform/sdl/svg_rasteriser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace thimble {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(SvgRasteriserTest, EveryGameSpriteMadeSideBySideIsThePixelsOfOneMadeAlone) {
    std::vector<std::pair<std::string, std::string>> documents;  // name, bytes
    for (const auto& entry : std::filesystem::directory_iterator(test::gameAssets() / "sprites")) {
        std::string name = entry.path().filename().string();
        // Its dashed rounded frame makes SDL_image 2.6 read memory it never wrote, so its
        // pixels differ from run to run wherever it is made.
        if (name != "hint_jali.svg") documents.push_back({name, readFile(entry.path())});
    }
    // (Not a broken root element: SDL_image 2.6 leaks the parsed image it then refuses.)
    documents.push_back({"an empty file", ""});
    ASSERT_GT(documents.size(), 100u);

    std::vector<SvgJob> jobs;
    for (const auto& [name, bytes] : documents)
        for (int width : {37, 180}) jobs.push_back({&bytes, width});
    std::vector<SDL_Surface*> together = rasteriseSvgs(jobs);
    ASSERT_EQ(together.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        const std::string& name = documents[i / 2].first;
        SCOPED_TRACE(name + " at " + std::to_string(jobs[i].width) + " px");
        SDL_Surface* alone = rasteriseSvg(*jobs[i].bytes, jobs[i].width);
        ASSERT_EQ(alone == nullptr, together[i] == nullptr);
        if (alone) {
            EXPECT_TRUE(samePixels(alone, together[i]));
        }
        SDL_FreeSurface(alone);
        SDL_FreeSurface(together[i]);
    }
    EXPECT_EQ(together.back(), nullptr) << "a document that cannot be drawn gives no surface";
}

TEST(SvgRasteriserTest, NoJobsNoSurfaces) { EXPECT_TRUE(rasteriseSvgs({}).empty()); }

}  // namespace
}  // namespace thimble
