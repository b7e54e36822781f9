/*
 * One worker thread rasterises queued sprites ahead of need while other threads replace the queue
 * and collect results. A key passes from queue_ through inProgress_ to done_, all guarded by
 * mutex_, and changed_ wakes both the worker and those waiting on it. Surfaces in done_ belong to
 * this class until takeDone() or claim() hands them over.
 */
#include "platform/sdl/svg_background.h"

#include <algorithm>

namespace thimble {

// An SDL thread, so what SDL keeps per thread (its error text) goes with it.
SvgBackground::SvgBackground() : thread_(SDL_CreateThread(run, "svg-ahead", this)) {}

SvgBackground::~SvgBackground() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    // A sprite under way is finished first. After the join nobody else touches done_, so it is
    // freed without the lock.
    if (thread_) SDL_WaitThread(thread_, nullptr);
    for (auto& [key, surface] : done_) SDL_FreeSurface(surface);
}

int SvgBackground::run(void* self) {
    static_cast<SvgBackground*>(self)->work();
    return 0;
}

void SvgBackground::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        inProgress_ = job.key;
        // Rasterising runs unlocked so that callers are not held up; inProgress_, set beforehand,
        // tells them which key is taken.
        lock.unlock();
        SDL_Surface* surface = makeSprite(job.svg);
        lock.lock();
        ++made_;
        SDL_Surface*& slot = done_[job.key];
        // One batch may name a key twice, and the second result then replaces the first.
        if (slot) SDL_FreeSurface(slot);
        slot = surface;
        inProgress_.reset();
        changed_.notify_all();
    }
}

void SvgBackground::replace(std::vector<Job> jobs) {
    {
        std::lock_guard lock(mutex_);
        // Without a worker a queued job would stay forever and drain() would never return.
        if (!thread_) return;  // no worker: the frames make what they need
        queue_.clear();
        for (Job& job : jobs)  // what is done or under way already is not made again
            if (!done_.count(job.key) && inProgress_ != job.key) queue_.push_back(std::move(job));
    }
    changed_.notify_all();
}

std::vector<std::pair<SvgBackground::Key, SDL_Surface*>> SvgBackground::takeDone() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<Key, SDL_Surface*>> taken(done_.begin(), done_.end());
    done_.clear();
    return taken;
}

// A job still queued is withdrawn and gives nullopt, leaving the caller to make it. One under way
// is waited for, and a finished one is handed over. A null surface inside the optional means the
// job ran without a result, unlike nullopt.
std::optional<SDL_Surface*> SvgBackground::claim(const Key& key) {
    std::unique_lock lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
    if (queued != queue_.end()) queue_.erase(queued);
    changed_.wait(lock, [&] { return inProgress_ != key; });
    auto it = done_.find(key);
    if (it == done_.end()) return std::nullopt;
    SDL_Surface* surface = it->second;
    done_.erase(it);
    return surface;
}

bool SvgBackground::making(const Key& key) const {
    std::lock_guard lock(mutex_);
    return inProgress_ == key;
}

void SvgBackground::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && !inProgress_; });
}

long long SvgBackground::made() const {
    std::lock_guard lock(mutex_);
    return made_;
}

}  // namespace thimble
