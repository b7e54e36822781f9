#include "platform/sdl_common/in_frame_sprite_maker.h"

#include <algorithm>

#include "platform/sdl_common/svg_rasteriser.h"

namespace thimble {

SDL_Surface* InFrameSpriteMaker::make(const Job& job) {
    ++made_;
    return rasteriseSvg(*job.svg, job.key.second);
}

std::vector<SDL_Surface*> InFrameSpriteMaker::makeNow(const std::vector<Job>& jobs) {
    std::vector<SDL_Surface*> surfaces;
    for (const Job& job : jobs) {
        std::erase_if(queue_, [&](const Job& queued) { return queued.key == job.key; });
        surfaces.push_back(make(job));
    }
    return surfaces;
}

void InFrameSpriteMaker::lookAhead(std::vector<Job> jobs) { queue_.assign(jobs.begin(), jobs.end()); }

std::optional<SpriteMaker::Made> InFrameSpriteMaker::next() {
    if (queue_.empty()) return std::nullopt;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    return Made{job.key, make(job)};
}

}  // namespace thimble
