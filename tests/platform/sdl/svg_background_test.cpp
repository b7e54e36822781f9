// Sprites made ahead on the worker thread: a frame that needs one first takes it (or waits
// for it) instead of making it again, gets the same pixels, a list replaced meanwhile keeps
// nothing it no longer names, and work in flight never outlives its owner.
#include "platform/sdl/svg_textures.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/svg_background.h"
#include "support/same_pixels.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

class SvgAheadTest : public testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    std::unique_ptr<SvgTextures> textures() {
        auto made = std::make_unique<SvgTextures>(test::gameAssets() / "sprites");
        made->drawWith(renderer_);
        return made;
    }
    // The texture drawn over the whole target, as a frame shows it.
    SDL_Surface* shown(SDL_Texture* t) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, t, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return SDL_DuplicateSurface(target_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

const SvgTextures::Sizes kBig = {{"cutting_table.svg", {900, 600}}, {"menu_shop.svg", {700, 700}},
                                 {"hint_jali.svg", {800, 800}}, {"deco_slot.svg", {300, 300}}};

TEST_F(SvgAheadTest, ASpriteWantedAheadAndNeededAtOnceIsMadeOnceWithTheSamePixels) {
    auto alone = textures();
    SDL_Surface* expected = shown(alone->get("hint_jali.svg", 800, 800));
    // However far the worker got, each wanted sprite is made once, and the frame's is the same.
    for (size_t needed = 0; needed < kBig.size(); ++needed) {
        auto ahead = textures();
        ahead->want(kBig);
        const auto& [file, size] = kBig[needed];
        ASSERT_NE(ahead->get(file, size.x, size.y), nullptr) << file;
        ahead->prepareAll();
        for (const auto& [f, s] : kBig) ASSERT_NE(ahead->get(f, s.x, s.y), nullptr) << f;
        EXPECT_EQ(ahead->rasterisations(), long(kBig.size())) << "needing " << file;
        EXPECT_EQ(ahead->held(), kBig.size());
        if (file == "hint_jali.svg") {
            SDL_Surface* got = shown(ahead->get(file, size.x, size.y));
            EXPECT_TRUE(test::samePixels(expected, got));
            SDL_FreeSurface(got);
        }
    }
    SDL_FreeSurface(expected);
}

TEST_F(SvgAheadTest, AListReplacedWhileInFlightKeepsOnlyWhatTheNewOneNames) {
    auto t = textures();
    t->want(kBig);
    t->want({{"measure_pin.svg", {200, 100}}});
    t->prepareAll();
    EXPECT_EQ(t->held(), 1u) << "what the first list had under way is freed, not kept";
    long long made = t->rasterisations();
    EXPECT_GE(made, 1);
    EXPECT_LE(made, long(kBig.size()) + 1);
    // A sprite of the old list, needed later, is made then and drawn as ever.
    SDL_Surface* later = shown(t->get("hint_jali.svg", 800, 800));
    SDL_Surface* expected = shown(textures()->get("hint_jali.svg", 800, 800));
    EXPECT_TRUE(test::samePixels(expected, later));
    SDL_FreeSurface(later);
    SDL_FreeSurface(expected);
}

TEST_F(SvgAheadTest, DestroyedWithWorkInFlightFinishesCleanly) {
    for (int waitFor : {0, 1}) {
        auto t = textures();
        t->want(kBig);
        if (waitFor) t->prepareSome(0);  // some taken, some in progress
    }  // no leak, no use after free: the sanitizers say so
}

TEST(SvgBackgroundTest, ASpriteTakenBackFromTheQueueIsNeverMadeByTheWorker) {
    std::string big = test::fileBytes(test::gameAssets() / "sprites" / "cutting_table.svg");
    std::string small = test::fileBytes(test::gameAssets() / "sprites" / "deco_slot.svg");
    SvgBackground background;
    background.replace({{{"big", 1500}, {&big, 1500}}, {{"small", 40}, {&small, 40}}});
    std::optional<SDL_Surface*> claimed = background.claim({"small", 40});
    background.drain();
    auto done = background.takeDone();
    bool workerMadeIt = false;
    for (auto& [key, surface] : done) {
        workerMadeIt |= key.first == "small";
        SDL_FreeSurface(surface);
    }
    if (claimed) SDL_FreeSurface(*claimed);
    EXPECT_FALSE(workerMadeIt) << "taken by the caller, or made before it asked: never both";
    EXPECT_EQ(background.made(), claimed ? 2 : 1);
}

}  // namespace
}  // namespace thimble
