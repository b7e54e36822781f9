// The timed worker for a page, which has one thread: tasks run in the call that makes them
// due (advanceTo or flush), in the same order as the threaded worker runs them.
#include <algorithm>

#include "platform/simulated_ads/timed_worker.h"

namespace thimble {

TimedWorker::TimedWorker() = default;

TimedWorker::~TimedWorker() { stop(); }

void TimedWorker::schedule(double delaySeconds, std::function<void()> task) {
    if (stopping_) return;
    tasks_.push_back({now_ + std::max(0.0, delaySeconds), nextSeq_++, std::move(task)});
}

void TimedWorker::advanceTo(double now) {
    now_ = std::max(now_, now);
    flush();
}

void TimedWorker::flush() {
    if (busy_) return;  // a task cannot wait for itself
    busy_ = true;
    while (!stopping_ && hasDueTask()) {
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        Task task = std::move(*next);
        tasks_.erase(next);
        task.run();
    }
    busy_ = false;
}

void TimedWorker::stop() {
    stopping_ = true;
    tasks_.clear();
}

double TimedWorker::now() const { return now_; }

bool TimedWorker::hasDueTask() const {
    return std::any_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return t.due <= now_; });
}

}  // namespace thimble
