#pragma once
// The scenes that may come next, so their sprites can be made ready before one of them
// is shown. Which scene leads directly to which is data: the "next" table of
// scenes/build.json; the loading screen adds the one scene it is about to open.
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace thimble {

class SceneLookahead {
public:
    void setTable(std::map<int, std::vector<int>> next) { next_ = std::move(next); }
    void enter(int scene);             // a scene took effect: its followers are queued afresh
    void add(int scene);               // one more follower of the scene shown now
    std::optional<int> take();         // the next follower to prepare, each once

private:
    std::map<int, std::vector<int>> next_;
    std::deque<int> queued_;
};

}  // namespace thimble
