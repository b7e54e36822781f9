/*
 * Gathers work under a lock and runs it in batches from a frame hook, which shares ownership of
 * the queue.
 */
#include "platform/frame_queue.h"

#include "platform/engine.h"

namespace thimble {

void FrameQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void FrameQueue::drain() {
    // Swapped out and run with the lock released, so work that posts more work does not deadlock;
    // the new work waits for the next drain.
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(work_);
    }
    for (auto& w : now) w();
}

std::shared_ptr<FrameQueue> makeFrameQueue(Engine& engine) {
    auto queue = std::make_shared<FrameQueue>();
    engine.addFrameHook([queue] { queue->drain(); });
    return queue;
}

}  // namespace thimble
