#pragma once
// The desktop's sprite maker: one pool of worker threads, sized once. A frame's sprites go to
// every worker, widest first, while the frame thread waits; the look-ahead for the next scenes
// runs on one worker at a time, so the frames going on meanwhile keep a core. Each sprite is
// read from the disk cache when kept there, else rasterised and kept.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sdl/sprite_disk_cache.h"
#include "platform/sdl_common/sprite_maker.h"

namespace thimble {

class SpritePool : public SpriteMaker {
public:
    // `threads` workers (at least one); `diskCache` empty: nothing kept between runs.
    SpritePool(int threads, std::filesystem::path diskCache);
    ~SpritePool() override;
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    std::vector<SDL_Surface*> makeNow(const std::vector<Job>& jobs) override;  // jobs of distinct keys
    void lookAhead(std::vector<Job> jobs) override;
    std::optional<Made> next(double) override;  // made by the workers: takes no time
    void finishLookAhead() override;
    long long made() const override;
    int threads() const { return int(workers_.size()); }

private:
    static int run(void* self);
    SDL_Surface* make(const Job& job) const;  // off the lock
    void work();
    bool takeable() const;  // with mutex_ held: a job some worker may start now

    SpriteDiskCache disk_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> urgent_, ahead_;  // a frame's, and the look-ahead's
    std::set<Key> inProgress_;
    std::map<Key, SDL_Surface*> done_;
    int aheadRunning_ = 0;
    long long made_ = 0;
    bool stopping_ = false;
    std::vector<SDL_Thread*> workers_;
};

// As many workers as the machine has cores, up to eight.
int spritePoolThreads();

}  // namespace thimble
