#pragma once
// A thread of its own that runs tasks when they fall due on a clock that its owner
// advances (the engine's real time), so what it delivers depends on that clock only,
// never on how fast the machine runs.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace thimble {

class TimedWorker {
public:
    TimedWorker();
    ~TimedWorker();  // stops, dropping what has not run
    TimedWorker(const TimedWorker&) = delete;

    void schedule(double delaySeconds, std::function<void()> task);  // any thread; due at now + delay
    void advanceTo(double now);   // moves the clock on and waits until everything due has run
    void flush();                 // waits until everything due now has run
    void stop();                  // ends the thread (never call it from a task); later tasks are dropped
    double now() const;
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    struct Task {
        double due;
        long long seq;
        std::function<void()> run;
    };
    void loop();
    bool hasDueTask() const;  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Task> tasks_;
    double now_ = 0;
    long long nextSeq_ = 0;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace thimble
