#pragma once
// A renderer still making sprites: the first `unready` times it is asked whether a scene's
// sprites are made, it says no (every time, when -1), so a requested scene waits.
#include "platform/headless/headless_backend.h"

namespace thimble::test {

class SlowRenderer : public HeadlessRenderer {
public:
    explicit SlowRenderer(int unready) : unready_(unready) {}
    bool prepared(const DrawList&) override { return unready_ >= 0 && asked_++ >= unready_; }
    int asked() const { return asked_; }

private:
    int unready_, asked_ = 0;
};

}  // namespace thimble::test
