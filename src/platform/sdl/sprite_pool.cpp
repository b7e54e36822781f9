/*
 * Passes sprite jobs to worker threads through two queues and gathers the surfaces in done_. A key
 * moves from urgent_ or ahead_ to inProgress_ and then to done_, where makeNow() or next() takes
 * it out and hands the surface to the caller. mutex_ guards this state, and workers release it
 * while they make a sprite.
 */
#include "platform/sdl/sprite_pool.h"

#include <algorithm>

#include "platform/sdl_common/svg_rasteriser.h"

namespace thimble {

namespace {

constexpr int kAheadWorkers = 1;
constexpr int kMaxThreads = 8;

bool has(const std::deque<SpriteMaker::Job>& jobs, const SpriteMaker::Key& key) {
    return std::any_of(jobs.begin(), jobs.end(), [&](const SpriteMaker::Job& j) { return j.key == key; });
}

}  // namespace

int spritePoolThreads() { return std::clamp(SDL_GetCPUCount(), 1, kMaxThreads); }

// SDL threads, so what SDL keeps per thread (its error text) goes with each worker.
SpritePool::SpritePool(int threads, std::filesystem::path diskCache) : disk_(std::move(diskCache)) {
    // A failed thread only makes the pool smaller, down to none. Workers may already run while
    // this loop fills workers_ without the lock, so work() must not read it.
    for (int i = 0; i < std::max(1, threads); ++i)
        if (SDL_Thread* t = SDL_CreateThread(run, "sprites", this)) workers_.push_back(t);
}

SpritePool::~SpritePool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        urgent_.clear();
        ahead_.clear();
    }
    changed_.notify_all();
    // A worker in the middle of a sprite still files it in done_ before it sees stopping_, so
    // done_ is freed only after every thread has ended.
    for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
    for (auto& [key, surface] : done_) SDL_FreeSurface(surface);
}

int SpritePool::run(void* self) {
    static_cast<SpritePool*>(self)->work();
    return 0;
}

SDL_Surface* SpritePool::make(const Job& job) const {
    if (SDL_Surface* kept = disk_.load(*job.svg, job.key.second, job.height)) return kept;
    SDL_Surface* made = rasteriseSvg(*job.svg, job.key.second);
    if (made) disk_.store(*job.svg, job.key.second, made);
    return made;
}

bool SpritePool::takeable() const { return !urgent_.empty() || (!ahead_.empty() && aheadRunning_ < kAheadWorkers); }

void SpritePool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || takeable(); });
        if (stopping_) return;
        // takeable() held, so an empty urgent_ means ahead_ has a job and a look-ahead place is
        // free.
        bool ahead = urgent_.empty();
        std::deque<Job>& from = ahead ? ahead_ : urgent_;
        Job job = std::move(from.front());
        from.pop_front();
        inProgress_.insert(job.key);
        aheadRunning_ += ahead;
        lock.unlock();
        SDL_Surface* surface = make(job);
        lock.lock();
        ++made_;
        aheadRunning_ -= ahead;
        // A nullptr surface is filed too: makeNow() waits for the key, not for a usable surface.
        SDL_Surface*& slot = done_[job.key];
        if (slot) SDL_FreeSurface(slot);
        slot = surface;
        inProgress_.erase(job.key);
        // Idle workers, makeNow() and finishLookAhead() wait on the same condition, so waking just
        // one could miss the thread that can go on.
        changed_.notify_all();
    }
}

std::vector<SDL_Surface*> SpritePool::makeNow(const std::vector<Job>& jobs) {
    std::unique_lock lock(mutex_);
    if (workers_.empty()) {  // no thread to be had: made here, in turn
        std::vector<SDL_Surface*> surfaces;
        for (const Job& job : jobs) surfaces.push_back(make(job));
        made_ += long(jobs.size());
        return surfaces;
    }
    std::vector<Job> fresh;
    for (const Job& job : jobs) {
        // Taken off the look-ahead queue, or a worker could make the same sprite a second time.
        std::erase_if(ahead_, [&](const Job& queued) { return queued.key == job.key; });
        if (!done_.count(job.key) && !inProgress_.count(job.key) && !has(urgent_, job.key)) fresh.push_back(job);
    }
    // The widest first: the longest job starting last would keep the frame waiting.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Job& a, const Job& b) { return a.key.second > b.key.second; });
    urgent_.insert(urgent_.end(), fresh.begin(), fresh.end());
    changed_.notify_all();
    std::vector<SDL_Surface*> surfaces;
    for (const Job& job : jobs) {
        // Waiting in the order of the jobs lines the results up with them, whatever finishes
        // first. The entry is then removed, so a repeated key could wait forever.
        changed_.wait(lock, [&] { return done_.count(job.key) != 0; });
        auto it = done_.find(job.key);
        surfaces.push_back(it->second);
        done_.erase(it);
    }
    return surfaces;
}

void SpritePool::lookAhead(std::vector<Job> jobs) {
    {
        std::lock_guard lock(mutex_);
        // Jobs not yet started are dropped unless listed again; one in progress still runs to its
        // end.
        ahead_.clear();
        for (Job& job : jobs)
            if (!done_.count(job.key) && !inProgress_.count(job.key) && !has(urgent_, job.key) &&
                !has(ahead_, job.key))
                ahead_.push_back(std::move(job));
    }
    changed_.notify_all();
}

std::optional<SpriteMaker::Made> SpritePool::next(double) {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return std::nullopt;
    // The lowest key comes first, not the oldest sprite.
    auto it = done_.begin();
    Made made = *it;
    done_.erase(it);
    return made;
}

void SpritePool::finishLookAhead() {
    std::unique_lock lock(mutex_);
    // Without workers nothing would empty ahead_, so the wait ends at once.
    changed_.wait(lock, [&] { return workers_.empty() || (ahead_.empty() && inProgress_.empty()); });
}

long long SpritePool::made() const {
    std::lock_guard lock(mutex_);
    return made_;
}

}  // namespace thimble
