#include "platform/sdl/svg_rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace thimble {

namespace {

constexpr int kMaxThreads = 8;  // the calling thread included

struct Batch {
    const std::vector<SvgJob>& jobs;
    const std::vector<size_t>& order;
    std::vector<SDL_Surface*>& surfaces;
    std::atomic<size_t> next{0};

    void work() {
        for (size_t i = next++; i < order.size(); i = next++)
            surfaces[order[i]] = makeSprite(jobs[order[i]]);
    }
};

int runHelper(void* batch) {
    static_cast<Batch*>(batch)->work();
    return 0;
}

}  // namespace

SDL_Surface* rasteriseSvg(const std::string& bytes, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    return s;
}

SDL_Surface* makeSprite(const SvgJob& job) {
    if (job.cache)
        if (SDL_Surface* kept = job.cache->load(*job.bytes, job.width)) return kept;
    SDL_Surface* made = rasteriseSvg(*job.bytes, job.width);
    if (made && job.cache) job.cache->store(*job.bytes, job.width, made);
    return made;
}

// SDL's own threads, so what SDL keeps per thread (its error text) goes with each helper.
// Where there are no threads (a browser page), the calling thread makes them all.
std::vector<SDL_Surface*> rasteriseSvgs(const std::vector<SvgJob>& jobs) {
    std::vector<SDL_Surface*> surfaces(jobs.size(), nullptr);
    // The widest first: the longest job starting last would keep everyone waiting.
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].width > jobs[b].width; });
    Batch batch{jobs, order, surfaces};
    size_t wanted = std::min<size_t>({jobs.size(), size_t(std::max(1, SDL_GetCPUCount())), kMaxThreads});
    std::vector<SDL_Thread*> helpers;
    for (size_t i = 1; i < wanted; ++i) {
        SDL_Thread* t = SDL_CreateThread(runHelper, "svg", &batch);
        if (!t) break;  // the threads there are share the rest
        helpers.push_back(t);
    }
    batch.work();
    for (SDL_Thread* t : helpers) SDL_WaitThread(t, nullptr);
    return surfaces;
}

}  // namespace thimble
