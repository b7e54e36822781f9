/*
 * Gives one Next button two meanings: with cloth_Id at 0 a press shows the fader and runs the
 * caller's second stage; otherwise it resets cloth_Id and leaves for target.
 */
#include "activities/two_stage_next.h"

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"

namespace thimble {

void twoStageNext(const std::vector<ObjRef>& buttons, const ObjRef& fader, int target,
                  const std::function<void()>& secondStage) {
    AdsScript::is_Ads = false;
    showAt(buttons, 0, false);
    if (GameManager::cloth_Id != 0) {
        GameManager::cloth_Id = 0;
        leaveDirectly(target);
    } else {
        if (fader) fader->show();
        secondStage();
        // Set after the callback, so secondStage starts with cloth_Id still 0.
        GameManager::cloth_Id = 1;
    }
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

}  // namespace thimble
