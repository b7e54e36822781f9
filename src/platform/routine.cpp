#include "platform/routine.h"

#include <cstdio>
#include <exception>

#include "platform/tween.h"

namespace thimble {

void Routine::promise_type::unhandled_exception() {
    std::fprintf(stderr, "a timed routine threw; it ends here\n");
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool TweenDone::await_ready() const noexcept { return tween.finished(); }

void TweenDone::await_suspend(Routine::Handle h) const {
    h.promise().onTween = true;
    tween.onComplete([h, alive = std::weak_ptr<char>(h.promise().alive)]() mutable {  // resume() is not const in every C++ library
        if (alive.expired()) return;
        h.promise().onTween = false;
        h.resume();
    });
}

void Routines::start(SceneObject& owner, Routine routine) {
    if (routine.done()) return;
    entries_.push_back({ObjRef(owner), std::move(routine)});
}

void Routines::step(float scaledDt, float realDt) {
    // Routines started by a resumed routine wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.routine.done()) continue;
        SceneObject* owner = e.owner.get();
        if (!owner || owner->destroyed()) {  // a routine ends with its owner
            e.routine = Routine(nullptr);
            continue;
        }
        if (e.fresh) {  // its wait counts from the frame it was started in
            e.fresh = false;
            continue;
        }
        auto& pr = e.routine.h_.promise();
        if (pr.onTween) continue;
        pr.wait -= pr.realTime ? realDt : scaledDt;
        if (pr.wait > 1e-6f) continue;
        Routine::Handle h = e.routine.h_;
        h.resume();  // may start new routines, so `e` must not be used after this
    }
    std::erase_if(entries_, [](const Entry& e) { return e.routine.done(); });
}

}  // namespace thimble
