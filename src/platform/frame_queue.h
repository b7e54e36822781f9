#pragma once
// Work handed over from other threads (the ads SDK's events) to the frame thread,
// where a frame hook of the engine runs it in the order it was posted.
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace thimble {

class Engine;

class FrameQueue {
public:
    void post(std::function<void()> work);  // any thread
    void drain();                           // frame thread: runs what was posted so far

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

// A queue that `engine` drains once per frame, in its frame hooks.
std::shared_ptr<FrameQueue> makeFrameQueue(Engine& engine);

// Wraps a handler so that a report from any thread runs it later on the frame thread,
// with copies of the report's arguments, and only if `resolve()` still finds its target.
// Reports that come once the queue is gone (its engine ended) are dropped.
template <class... Args, class Resolve, class Handler>
std::function<void(Args...)> handOver(const std::shared_ptr<FrameQueue>& queue, Resolve resolve, Handler handler) {
    return [weak = std::weak_ptr<FrameQueue>(queue), resolve, handler](Args... args) {
        auto queue = weak.lock();
        if (!queue) return;
        queue->post([resolve, handler, ... copies = std::decay_t<Args>(args)]() {
            if (auto target = resolve()) std::invoke(handler, *target, copies...);
        });
    };
}

}  // namespace thimble
