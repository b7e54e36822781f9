#include "platform/scene_lookahead.h"

#include <algorithm>

#include "platform/engine.h"

namespace thimble {

void SceneLookahead::enter(int scene) {
    queued_.clear();
    if (auto it = next_.find(scene); it != next_.end()) queued_.assign(it->second.begin(), it->second.end());
    upcoming_.clear();
    aside_.clear();
}

void SceneLookahead::add(int scene) {
    if (std::find(queued_.begin(), queued_.end(), scene) == queued_.end()) queued_.push_front(scene);
}

void SceneLookahead::prepareNext(const Roots& roots) {
    if (queued_.empty()) return;
    int next = queued_.front();
    queued_.pop_front();
    if (engine_.sceneFile(next).empty()) return;
    SceneLoader loader(engine_, engine_.assets());
    LoadResult r = loader.loadFile(engine_.sceneFile(next));
    if (!r) return;
    DrawList sprites = spritesOf(r.roots);
    upcoming_.insert(upcoming_.end(), sprites.begin(), sprites.end());
    aside_[next] = Aside{std::move(r), std::move(sprites)};
    // What is in play stays ready too: a part of this scene shown later (a page, a popup) keeps
    // the sprites made for it, and what survives the change may show in the next scene.
    DrawList wanted = spritesOf(roots);
    wanted.insert(wanted.end(), upcoming_.begin(), upcoming_.end());
    engine_.renderer().prepare(wanted);
}

std::optional<LoadResult> SceneLookahead::takeAside(int scene) {
    auto it = aside_.find(scene);
    if (it == aside_.end() || !SceneLoader(engine_, engine_.assets()).wouldMakeTheSame(it->second.load)) return std::nullopt;
    LoadResult r = std::move(it->second.load);
    aside_.erase(it);
    return r;
}

bool SceneLookahead::ready(int scene) {
    auto it = aside_.find(scene);
    return it == aside_.end() || engine_.renderer().prepared(it->second.sprites);
}

}  // namespace thimble
