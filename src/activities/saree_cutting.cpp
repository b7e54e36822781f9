#include "activities/saree_cutting.h"

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(SareeCutting);

namespace {
constexpr int kSareeStitching = 10;
}  // namespace

void SareeCutting::fields(Fields& f) {
    f("buttons", buttons);
    f("chalk", chalk);
    f("ciszer", ciszer);
    f("body_Items", body_Items);
}

// The outline and the piece drawn on its first child both take the body colour.
void SareeCutting::start() {
    CuttingCycle::start();
    GameManager* gm = GameManager::Instance();
    SceneObject* drawn = outline();
    if (!gm || !drawn) return;
    tint(drawn, gm->body_color);
    tint(drawn->child(0), gm->body_color);
}

// Climbs from the point to its holder and on to the holder's parent, testing each level, so start
// can skip the tint when one is missing.
SceneObject* SareeCutting::outline() const {
    SceneObject* point = body_Items.empty() ? nullptr : body_Items.front().get();
    SceneObject* holder = point ? point->parent() : nullptr;
    return holder ? holder->parent() : nullptr;
}

void SareeCutting::showOpenLines() { showLinesOfOpenPoints(body_Items); }

void SareeCutting::markingScan() {
    if (markNext(body_Items) == Step::Last) markingDone(body_Items, false);
}

void SareeCutting::cuttingScan() {
    // Each point's first child holds the scissors' turn there; without it they keep theirs.
    auto turn = [this](size_t k) {
        SceneObject* mark = body_Items[k]->child(0);
        return mark ? mark->rotation() : ciszer->rotation();
    };
    if (cutNext(body_Items, turn) == Step::Last)
        cuttingDone(body_Items, *holderOf(body_Items.back()).parent(), std::nullopt);
}

// The scissors cut with their edge, the first child.
const HitBox* SareeCutting::blades() const {
    SceneObject* edge = ciszer ? ciszer->child(0) : nullptr;
    return edge ? edge->get<HitBox>() : nullptr;
}

void SareeCutting::NextBtn() {
    AdsScript::is_Ads = false;
    showAt(buttons, 0, false);
    // The press that leaves sets 1, so the press after it doesn't leave again but only puts 0
    // back.
    if (screen_Id == 0) {
        leaveDirectly(kSareeStitching);
        screen_Id = 1;
    } else if (screen_Id == 1) {
        screen_Id = 0;
    }
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

}  // namespace thimble
