/*
 * Keeps a queue of scene numbers: entering a scene replaces it with that scene's listed followers,
 * a late addition goes to the front, and each take removes the front one.
 */
#include "platform/scene_lookahead.h"

#include <algorithm>

namespace thimble {

void SceneLookahead::enter(int scene) {
    queued_.clear();
    if (auto it = next_.find(scene); it != next_.end()) queued_.assign(it->second.begin(), it->second.end());
}

void SceneLookahead::add(int scene) {
    if (std::find(queued_.begin(), queued_.end(), scene) == queued_.end()) queued_.push_front(scene);
}

std::optional<int> SceneLookahead::take() {
    if (queued_.empty()) return std::nullopt;
    int scene = queued_.front();
    queued_.pop_front();
    return scene;
}

}  // namespace thimble
