#pragma once
// Timed routines: coroutines that wait seconds between steps, bound to an owner
// object and ended with it. Write them as member functions or free functions taking
// their inputs by value (a capturing lambda dies before its routine resumes).
//
//   Routine Hint::loop() { co_await Wait(0.15f); ...; co_await WaitReal(5); }
//   engine().routines().start(object(), loop());
#include <coroutine>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace thimble {

class Tween;

class Routine {
public:
    struct promise_type {
        float wait = 0;
        bool realTime = false;
        bool onTween = false;  // resumed by a tween's completion, not by the clock
        std::shared_ptr<char> alive = std::make_shared<char>();  // gone with the frame, so a late completion leaves it be
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }  // runs at once up to its first wait
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    bool done() const { return !h_ || h_.done(); }

private:
    friend class Routines;
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// co_await Wait(s): resume after s seconds of scaled time (0: next frame).
struct Wait {
    // A constructor, so that Wait(s) needs no parenthesised aggregate initialisation (clang 14 lacks it).
    explicit Wait(float s, bool real = false) : seconds(s), realTime(real) {}
    float seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = seconds; h.promise().realTime = realTime; }
    void await_resume() const noexcept {}
};
// co_await WaitReal(s): resume after s seconds of real time, even while the game is paused.
inline Wait WaitReal(float seconds) { return Wait{seconds, true}; }

// co_await TweenDone(tweens.move(...)): resume inside the tween's completion, so a tween
// made next starts on the same frame a completion callback's would. It takes the tween's
// completion slot. A tween whose object is destroyed never completes: the routine then
// waits until its owner ends.
struct TweenDone {
    explicit TweenDone(Tween& t) : tween(t) {}
    Tween& tween;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class Routines {
public:
    void start(SceneObject& owner, Routine routine);
    void step(float scaledDt, float realDt);  // resumes routines whose wait has passed
    size_t running() const { return entries_.size(); }
    void clear() { entries_.clear(); }
private:
    struct Entry { ObjRef owner; Routine routine; bool fresh = true; };
    std::vector<Entry> entries_;
};

}  // namespace thimble
