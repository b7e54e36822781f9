#pragma once
// A renderer still making sprites: the first `unready` times it is asked whether a scene's
// sprites are made, it says no (every time, when -1), so a requested scene waits; with
// `spreads`, it spreads scene changes over frames as a page's does.
#include "platform/headless/headless_backend.h"

namespace thimble::test {

class SlowRenderer : public HeadlessRenderer {
public:
    explicit SlowRenderer(int unready, bool spreads = false) : unready_(unready), spreads_(spreads) {}
    bool prepared(const DrawList&) override { return unready_ >= 0 && asked_++ >= unready_; }
    bool spreadsSceneChanges() const override { return spreads_; }
    int asked() const { return asked_; }

private:
    int unready_, asked_ = 0;
    bool spreads_;
};

}  // namespace thimble::test
