#pragma once
// Sprites made on the calling thread, for a port without threads (a browser page): the
// look-ahead's queue is made in next()'s time, a large sprite (a backdrop) a strip of rows at
// a time, so each frame makes what its budget allows however slow the processor, and no large
// sprite's whole cost falls on one frame; so is a middling one that would take longer than the
// time left. A strip's pixels match the whole's to within the rasteriser's own tolerance (its
// curves are flattened to a quarter of a pixel either way); sprites made whole are the very
// pixels of rasteriseSvg.
#include <deque>
#include <optional>

#include "platform/sdl_common/sprite_maker.h"
#include "platform/sdl_common/svg_rasteriser.h"

namespace thimble {

class InFrameSpriteMaker : public SpriteMaker {
public:
    ~InFrameSpriteMaker() override;
    std::vector<SDL_Surface*> makeNow(const std::vector<Job>& jobs) override;
    void lookAhead(std::vector<Job> jobs) override;
    std::optional<Made> next(double seconds) override;
    void finishLookAhead() override {}  // next() makes each one when asked
    long long made() const override { return made_; }
    double makingSeconds() const { return makingSeconds_; }  // spent rasterising since start

private:
    static constexpr int kFewestRows = 32;           // a strip's least, so a frame with no time left gets on
    static constexpr double kStripsFrom = 512 * 512;  // pixels: a sprite this large is made in strips,
    static constexpr double kStripsAlsoFrom = 128 * 128;  // and one this large when it would overrun the time

    // The sprite under way: its surface so far and the rows drawn into it.
    struct Partial {
        Job job;
        SvgRows rows;
        SDL_Surface* surface = nullptr;
        int done = 0;
    };

    SDL_Surface* make(const Job& job);
    SDL_Surface* finish();          // the rest of the sprite under way, now; it is the caller's
    bool drawRows(double seconds);  // a strip for about `seconds`; true once the sprite is whole
    double now() const;

    std::deque<Job> queue_;
    std::optional<Partial> partial_;
    double secondsPerPixel_ = 0;  // measured: what the next strip may cost
    long long made_ = 0;
    double makingSeconds_ = 0;
};

}  // namespace thimble
