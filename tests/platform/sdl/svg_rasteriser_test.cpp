// Sprites rasterised side by side on worker threads are the very pixels one thread makes.
#include "platform/sdl/svg_rasteriser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/same_pixels.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

TEST(SvgRasteriserTest, EveryGameSpriteMadeSideBySideIsThePixelsOfOneMadeAlone) {
    std::vector<std::pair<std::string, std::string>> documents;  // name, bytes
    for (const auto& entry : std::filesystem::directory_iterator(test::gameAssets() / "sprites"))
        documents.push_back({entry.path().filename().string(), test::fileBytes(entry.path())});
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
            EXPECT_TRUE(test::samePixels(alone, together[i]));
        }
        SDL_FreeSurface(alone);
        SDL_FreeSurface(together[i]);
    }
    EXPECT_EQ(together.back(), nullptr) << "a document that cannot be drawn gives no surface";
}

TEST(SvgRasteriserTest, NoJobsNoSurfaces) { EXPECT_TRUE(rasteriseSvgs({}).empty()); }

}  // namespace
}  // namespace thimble
