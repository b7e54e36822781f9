// Sprites made by either port's maker: what a frame needs first is taken from the look-ahead
// (or waited for) instead of made again, with the same pixels; a list replaced meanwhile
// keeps nothing it no longer names; work in flight never outlives its owner. The pool's
// workers make the very pixels one thread makes.
#include "platform/sdl/sprite_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_common/in_frame_sprite_maker.h"
#include "platform/sdl_common/svg_rasteriser.h"
#include "platform/sdl_common/svg_textures.h"
#include "support/same_pixels.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Holds a factory, not a maker, because each SvgTextures takes ownership of its own and a test may
// need several fresh ones.
struct Maker {
    const char* name;
    std::function<std::unique_ptr<SpriteMaker>()> make;
};

const Maker kMakers[] = {
    {"a pool of four", [] { return std::make_unique<SpritePool>(4, std::filesystem::path{}); }},
    {"a pool of one", [] { return std::make_unique<SpritePool>(1, std::filesystem::path{}); }},
    {"in the frame", [] { return std::make_unique<InFrameSpriteMaker>(); }},
};

class SpriteMakerTest : public testing::TestWithParam<Maker> {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
    }
    // The renderer goes before the surface it draws into. SDL frees a renderer's textures with it,
    // so every SvgTextures must be gone by now; they live inside the test bodies, which end before
    // TearDown runs.
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    std::unique_ptr<SvgTextures> textures() {
        auto made = std::make_unique<SvgTextures>(test::gameAssets() / "sprites", GetParam().make());
        made->drawWith(renderer_);
        return made;
    }
    // The texture drawn over the whole target, as a frame shows it.
    SDL_Surface* shown(SDL_Texture* t) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, t, nullptr, nullptr);
        // SDL may batch draw calls, so they are presented before the pixels are read. The result
        // is a copy the caller frees, since the next call draws over target_.
        SDL_RenderPresent(renderer_);
        return SDL_DuplicateSurface(target_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

const SvgTextures::Sizes kBig = {{"cutting_table.svg", {900, 600}}, {"menu_shop.svg", {700, 700}},
                                 {"hint_jali.svg", {800, 800}}, {"deco_slot.svg", {300, 300}}};

TEST_P(SpriteMakerTest, ASpriteWantedAheadAndNeededAtOnceIsMadeOnceWithTheSamePixels) {
    auto alone = textures();
    SDL_Surface* expected = shown(alone->get("hint_jali.svg", 800, 800));
    // However far the look-ahead got, each wanted sprite is made once, and the frame's is the same.
    for (size_t needed = 0; needed < kBig.size(); ++needed) {
        auto ahead = textures();
        ahead->want(kBig);
        const auto& [file, size] = kBig[needed];
        // Each pass asks for a different entry, from the first on the list to the last, so the
        // sprite needed may be finished, in progress or still waiting at this point.
        ASSERT_NE(ahead->get(file, size.x, size.y), nullptr) << file;
        ahead->prepareAll();
        for (const auto& [f, s] : kBig) ASSERT_NE(ahead->find(f, s.x, s.y).value_or(nullptr), nullptr) << f;
        // Four wanted sprites give a count of 4; making the needed one a second time beside the
        // look-ahead would give 5.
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

TEST_P(SpriteMakerTest, AFrameMakesWhatItLacksTogetherAndOnlyThat) {
    auto t = textures();
    ASSERT_NE(t->get("deco_slot.svg", 300, 300), nullptr);
    // find() has three answers: no value for a sprite that could still be made, a null texture for
    // one that never can be, and a real texture. value_or(nullptr) below folds the first two
    // together, so only a real texture passes.
    EXPECT_FALSE(t->find("menu_shop.svg", 700, 700).has_value()) << "not made until asked";
    EXPECT_EQ(t->find("no_such_sprite.svg", 10, 10), std::optional<SDL_Texture*>(nullptr)) << "never to be made";
    t->make(kBig);
    for (const auto& [f, s] : kBig) EXPECT_NE(t->find(f, s.x, s.y).value_or(nullptr), nullptr) << f;
    EXPECT_EQ(t->rasterisations(), long(kBig.size())) << "the one made before is not made again";
}

TEST_P(SpriteMakerTest, AListReplacedWhileInFlightKeepsOnlyWhatTheNewOneNames) {
    auto t = textures();
    t->want(kBig);
    t->want({{"measure_pin.svg", {200, 100}}});
    t->prepareAll();
    EXPECT_EQ(t->held(), 1u) << "what the first list had under way is freed, not kept";
    long long made = t->rasterisations();
    // The pin must be made, so the count is at least 1; the first list adds anything from none to
    // all four of its sprites, depending on timing, so it is at most 5.
    EXPECT_GE(made, 1);
    EXPECT_LE(made, long(kBig.size()) + 1);
    // A sprite of the old list, needed later, is made then and drawn as ever.
    SDL_Surface* later = shown(t->get("hint_jali.svg", 800, 800));
    // The temporary SvgTextures lives until the end of this statement, long enough for shown() to
    // draw its texture and copy the result.
    SDL_Surface* expected = shown(textures()->get("hint_jali.svg", 800, 800));
    EXPECT_TRUE(test::samePixels(expected, later));
    SDL_FreeSurface(later);
    SDL_FreeSurface(expected);
}

TEST_P(SpriteMakerTest, DestroyedWithWorkInFlightFinishesCleanly) {
    for (int waitFor : {0, 1}) {
        // Destroyed at the end of each pass with no prepareAll() to settle the work first. That
        // destruction is what is tested, once straight after want() and once after a prepareSome()
        // call.
        auto t = textures();
        t->want(kBig);
        if (waitFor) t->prepareSome(0);  // some taken, some in progress
    }  // no leak, no use after free: the sanitizers say so
}

INSTANTIATE_TEST_SUITE_P(Makers, SpriteMakerTest, testing::ValuesIn(kMakers),
                         [](const testing::TestParamInfo<Maker>& info) {
                             std::string name = info.param.name;
                             // GoogleTest parameter names cannot contain spaces and must be
                             // unique: "a pool of four" becomes "apooloffour".
                             std::erase(name, ' ');
                             return name;
                         });

TEST(SpritePoolTest, ASpriteTakenBackFromTheLookAheadIsNeverMadeTwice) {
    std::string big = test::fileBytes(test::gameAssets() / "sprites" / "cutting_table.svg");
    std::string small = test::fileBytes(test::gameAssets() / "sprites" / "deco_slot.svg");
    // Jobs point at the SVG bytes, so the strings are declared before the pool and outlive it.
    // With one worker and the big sprite listed first, the small one can still be waiting when
    // makeNow() asks for it.
    SpritePool pool(1, {});
    pool.lookAhead({{{"big", 1500}, &big, 1000}, {{"small", 40}, &small, 40}});
    std::vector<SDL_Surface*> now = pool.makeNow({{{"small", 40}, &small, 40}});
    ASSERT_EQ(now.size(), 1u);
    ASSERT_NE(now[0], nullptr);
    SDL_FreeSurface(now[0]);
    pool.finishLookAhead();
    bool madeAgain = false;
    while (std::optional<SpriteMaker::Made> made = pool.next(0)) {
        madeAgain |= made->first.first == "small";
        SDL_FreeSurface(made->second);
    }
    EXPECT_FALSE(madeAgain) << "taken by the frame, or made before it asked: never both";
    EXPECT_EQ(pool.made(), 2);
}

TEST(SpritePoolTest, EveryGameSpriteMadeByTheWorkersIsThePixelsOfOneMadeAlone) {
    std::vector<std::pair<std::string, std::string>> documents;  // name, bytes
    for (const auto& entry : std::filesystem::directory_iterator(test::gameAssets() / "sprites"))
        documents.push_back({entry.path().filename().string(), test::fileBytes(entry.path())});
    // (Not a broken root element: SDL_image 2.6 leaks the parsed image it then refuses.)
    documents.push_back({"an empty file", ""});
    ASSERT_GT(documents.size(), 100u);

    // Each job keeps a pointer into documents, so nothing may be added there once this list is
    // begun, or growth could move the strings.
    std::vector<SpriteMaker::Job> jobs;
    for (const auto& [name, bytes] : documents)
        for (int width : {37, 180}) jobs.push_back({{name, width}, &bytes, width});
    SpritePool pool(4, {});
    std::vector<SDL_Surface*> together = pool.makeNow(jobs);
    ASSERT_EQ(together.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].key.first + " at " + std::to_string(jobs[i].key.second) + " px");
        SDL_Surface* alone = rasteriseSvg(*jobs[i].svg, jobs[i].key.second);
        // Both must fail or both succeed, so samePixels below is only given real surfaces;
        // SDL_FreeSurface accepts null.
        ASSERT_EQ(alone == nullptr, together[i] == nullptr);
        if (alone) {
            EXPECT_TRUE(test::samePixels(alone, together[i]));
        }
        SDL_FreeSurface(alone);
        SDL_FreeSurface(together[i]);
    }
    // The empty document was added last, so its 180 px job is the last result.
    EXPECT_EQ(together.back(), nullptr) << "a document that cannot be drawn gives no surface";
    EXPECT_TRUE(pool.makeNow({}).empty());
}

}  // namespace
}  // namespace thimble
