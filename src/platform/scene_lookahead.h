#pragma once
// The scenes that may come next, made ready before one of them is shown. Which scene leads
// directly to which is data: the "next" table of scenes/build.json; the loading screen adds
// the one scene it is about to open. One follower a frame is loaded aside (its objects made,
// none awake) and its sprites, with those of everything in play (the hidden parts of the scene
// shown, what survives scene changes), are handed to the renderer to prepare and keep. When a
// follower is requested, its objects loaded aside are taken instead of loading the file again,
// if loading it now would make the same; until the renderer has made their sprites, the engine
// holds the change back (engine.h).
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/object_search.h"
#include "platform/scene_loader.h"

namespace thimble {

class Engine;

class SceneLookahead {
public:
    explicit SceneLookahead(Engine& engine) : engine_(engine) {}
    void setTable(std::map<int, std::vector<int>> next) { next_ = std::move(next); }
    void enter(int scene);             // a scene took effect: its followers are queued afresh, what was aside dropped
    void add(int scene);               // one more follower of the scene shown now
    void prepareNext(const Roots& roots);  // loads the next follower aside, each once; `roots`: what is in play
    std::optional<LoadResult> takeAside(int scene);  // the follower loaded aside, if loading now would make the same
    bool ready(int scene);             // false while a follower loaded aside has sprites still to be made

private:
    Engine& engine_;
    std::map<int, std::vector<int>> next_;
    std::deque<int> queued_;
    DrawList upcoming_;                // the sprites of the followers prepared so far
    struct Aside {
        LoadResult load;  // none of its objects awake
        DrawList sprites;
    };
    std::map<int, Aside> aside_;       // the followers loaded so far
};

}  // namespace thimble
