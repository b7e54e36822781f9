#pragma once
// Sprites made on the calling thread, for a port without threads (a browser page): the
// look-ahead's queue is made one sprite per next(), so each frame makes what its budget allows.
#include <deque>

#include "platform/sdl_common/sprite_maker.h"

namespace thimble {

class InFrameSpriteMaker : public SpriteMaker {
public:
    std::vector<SDL_Surface*> makeNow(const std::vector<Job>& jobs) override;
    void lookAhead(std::vector<Job> jobs) override;
    std::optional<Made> next() override;
    void finishLookAhead() override {}  // next() makes each one when asked
    long long made() const override { return made_; }

private:
    SDL_Surface* make(const Job& job);

    std::deque<Job> queue_;
    long long made_ = 0;
};

}  // namespace thimble
