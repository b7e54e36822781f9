/*
 * Rasterises SVG sprites on the calling thread, either whole or in strips of rows spread over
 * several calls. Jobs wait in a queue, and at most one sprite is under way at a time. Each piece
 * of work is timed, and the measured seconds per pixel decide both how tall the next strip is and
 * whether a middling sprite needs strips. Finished surfaces pass to the caller.
 */
#include "platform/sdl_common/in_frame_sprite_maker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace thimble {

InFrameSpriteMaker::~InFrameSpriteMaker() {
    if (partial_) SDL_FreeSurface(partial_->surface);
}

double InFrameSpriteMaker::now() const { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

SDL_Surface* InFrameSpriteMaker::make(const Job& job) {
    ++made_;
    double start = now();
    SDL_Surface* made = rasteriseSvg(*job.svg, job.key.second);
    makingSeconds_ += now() - start;
    // A failed or empty surface leaves the old rate standing, which also avoids dividing by zero.
    if (made && made->w > 0 && made->h > 0) secondsPerPixel_ = (now() - start) / (double(made->w) * made->h);
    return made;
}

bool InFrameSpriteMaker::drawRows(double seconds) {
    Partial& p = *partial_;
    double start = now();
    int left = p.rows.height() - p.done, count = left;
    if (std::isfinite(seconds)) {  // a sprite's first strip is small: it tells that sprite's own rate
        // At a microsecond a pixel, a row of 1000 pixels costs 1 ms: 50 ms left gives 50 rows,
        // while 8 ms gives 8, raised to 32. The lower bound shrinks to the rows left, so clamp's
        // limits stay in order near the end.
        double fits = secondsPerPixel_ > 0 && p.done > 0 ? seconds / (secondsPerPixel_ * p.rows.width()) : 0;
        count = int(std::clamp(fits, double(std::min(kFewestRows, left)), double(left)));
    }
    bool drawn = p.rows.draw(p.done, count, p.surface);
    double spent = now() - start;
    makingSeconds_ += spent;
    if (count > 0) secondsPerPixel_ = spent / (double(count) * p.rows.width());
    if (!drawn) {  // cannot be made in strips after all: whole, as ever
        SDL_FreeSurface(p.surface);
        // The sprite was counted when its strips began and make() counts it again, so one is taken
        // off first.
        --made_;
        p.surface = make(p.job);
        p.done = p.rows.height();
        return true;
    }
    p.done += count;
    return p.done == p.rows.height();
}

SDL_Surface* InFrameSpriteMaker::finish() {
    if (partial_->done < partial_->rows.height()) drawRows(std::numeric_limits<double>::infinity());
    SDL_Surface* surface = partial_->surface;
    // Partial does not free its surface, so resetting it here leaves the surface to the caller.
    partial_.reset();
    return surface;
}

std::vector<SDL_Surface*> InFrameSpriteMaker::makeNow(const std::vector<Job>& jobs) {
    std::vector<SDL_Surface*> surfaces;
    for (const Job& job : jobs) {
        // Dropped from the queue, or next() would make the same sprite a second time.
        std::erase_if(queue_, [&](const Job& queued) { return queued.key == job.key; });
        if (partial_ && partial_->job.key == job.key) surfaces.push_back(finish());
        else surfaces.push_back(make(job));
    }
    return surfaces;
}

void InFrameSpriteMaker::lookAhead(std::vector<Job> jobs) {
    // Rows already drawn are kept when the new list still wants that sprite; it is then left out
    // of the queue below, as it is already in hand.
    bool keep = partial_ && std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == partial_->job.key; });
    if (partial_ && !keep) {
        SDL_FreeSurface(partial_->surface);
        partial_.reset();
    }
    queue_.clear();
    for (Job& job : jobs)
        if (!partial_ || job.key != partial_->job.key) queue_.push_back(std::move(job));
}

std::optional<SpriteMaker::Made> InFrameSpriteMaker::next(double seconds) {
    double start = now();
    for (;;) {
        if (!partial_) {
            if (queue_.empty()) return std::nullopt;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            std::optional<SvgRows> rows;
            double pixels = double(job.key.second) * job.height;
            // For example, 200 by 200 pixels at a microsecond each needs 40 ms, so with 10 ms left
            // it goes to strips. Before any rate is measured, size alone decides.
            bool overruns = pixels >= kStripsAlsoFrom && secondsPerPixel_ > 0 && secondsPerPixel_ * pixels > seconds - (now() - start);
            if (pixels >= kStripsFrom || overruns) rows = SvgRows::of(*job.svg, job.key.second);
            SDL_Surface* surface =
                rows ? SDL_CreateRGBSurfaceWithFormat(0, rows->width(), rows->height(), 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
            if (!surface) return Made{job.key, make(job)};  // small, or not the plain kind: made whole
            ++made_;
            partial_ = Partial{std::move(job), *rows, surface, 0};
        }
        // The time left may be zero or negative here; a strip is still drawn, so repeated calls
        // finish the sprite.
        if (drawRows(seconds - (now() - start))) {
            // Copied first, because finish() resets partial_ and the job's key with it.
            Key key = partial_->job.key;
            return Made{key, finish()};
        }
        if (now() - start >= seconds) return std::nullopt;
    }
}

}  // namespace thimble
