#pragma once
// Next of the scenes played twice, first for the dress's body and then for its skirt
// (GameManager::cloth_Id tells the stage).
#include <functional>
#include <vector>

#include "platform/object.h"

namespace thimble {

// Hides Next (buttons[0]); after the first stage the fader comes up and `secondStage` sets
// the scene up again, after the second the game leaves directly for `target`. Clicks either way.
void twoStageNext(const std::vector<ObjRef>& buttons, const ObjRef& fader, int target,
                  const std::function<void()>& secondStage);

}  // namespace thimble
