/*
 * Runs queued tasks one at a time on a single thread, in order of due time on a clock that moves
 * only through advanceTo(). Callers and the thread share the queue, the clock and the flags under
 * one mutex. wake_ tells the thread of new work, a later clock or a stop, while idle_ tells a
 * waiting flush() to look again.
 */
#include "platform/simulated_ads/timed_worker.h"

#include <algorithm>

namespace thimble {

// thread_ is the last member declared, so the mutex and the flags are ready before loop() reads
// them.
TimedWorker::TimedWorker() : thread_([this] { loop(); }) {}

TimedWorker::~TimedWorker() { stop(); }

void TimedWorker::schedule(double delaySeconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back({now_ + std::max(0.0, delaySeconds), nextSeq_++, std::move(task)});
    wake_.notify_all();
}

void TimedWorker::advanceTo(double now) {
    {
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, now);
        wake_.notify_all();
    }
    flush();
}

void TimedWorker::flush() {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == thread_.get_id()) return;  // a task cannot wait for itself
    // busy_ covers the task in progress, which has already left tasks_.
    idle_.wait(lock, [this] { return stopping_ || (!busy_ && !hasDueTask()); });
}

void TimedWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        wake_.notify_all();
        idle_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    // Declared before the lock, so the dropped tasks' captures are destroyed after it is released.
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
}

double TimedWorker::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool TimedWorker::hasDueTask() const {
    return std::any_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return t.due <= now_; });
}

void TimedWorker::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!hasDueTask()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        // Earliest due first; equal times in the order they were scheduled.
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        Task task = std::move(*next);
        tasks_.erase(next);
        busy_ = true;
        // Off the lock, so that the task may itself call schedule().
        lock.unlock();
        task.run();
        task.run = nullptr;  // its captures go here, off the lock
        lock.lock();
        busy_ = false;
    }
    idle_.notify_all();
}

}  // namespace thimble
