/*
 * Runs the chalk and scissors play over three cloth pieces, one screen after another. The base
 * class calls the scans, which hand each entry that is in play to markNext or cutNext and start
 * the matching ending when Step::Last comes back. Which entry is in play is read from the active
 * flag of one of its points, while screen_Id only tells NextBtn which screen to swap. NextBtn
 * opens the first point of the following entry, and that lets marking begin again.
 */
#include "activities/maping_cutting.h"

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "platform/engine.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(MapingCutting);

namespace {
constexpr int kStitching = 7;
constexpr size_t kScreens = 3;
constexpr Vec3 kChalkReady{2.22f, -2.01f, 0};
constexpr Vec3 kScissorsParkedTurn{0, 0, -40};
}  // namespace

void MapingCutting::fields(Fields& f) {
    f("clothItems", clothItems);
    f("buttons", buttons);
    f("screen1", screen1);
    f("screen2", screen2);
    f("screen3", screen3);
    f("chalk", chalk);
    f("ciszer", ciszer);
    f("cloths", cloths);
}

void MapingCutting::start() {
    CuttingCycle::start();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Cloths 0 and 1 take the body colour and the later ones the skirt colour.
    for (size_t i = 0; i < cloths.size(); ++i)
        tint(cloths[i], i < 2 ? gm->body_color : gm->skirt_color);
}

std::optional<FieldFault> MapingCutting::validate() const {
    const std::vector<ClothItem1>& lines = clothItems.cloth_itme1;
    if (auto fault = tooShort("clothItems.cloth_itme1", lines.size(), kScreens)) return fault;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string entry = "clothItems.cloth_itme1[" + std::to_string(i) + "]";
        if (auto fault = chainFault(lines[i].cloths, entry + ".cloths")) return fault;
        // An entry's own point, numbered as the entry, says whether it is in play.
        if (auto fault = tooShort(entry + ".cloths", lines[i].cloths.size(), i + 1)) return fault;
        // Each point needs its own scissors turn, so a chain of 6 points needs at least 6
        // rotations.
        if (auto fault = tooShort(entry + ".ciszer_Rot", lines[i].ciszer_Rot.size(), lines[i].cloths.size())) return fault;
    }
    return std::nullopt;
}

// Entry 2, for example, is judged by its point 2, so it needs at least three points. A missing or
// null point counts as not in play. The entry number itself is not checked, so callers must keep
// it below the list's size.
bool MapingCutting::inPlay(size_t entry) const {
    const ObjRef* own = entryAt(clothItems.cloth_itme1[entry].cloths, int(entry));
    return own && *own && (*own)->activeSelf();
}

void MapingCutting::showOpenLines() {
    // Unlike the scans, this does not ask inPlay: the points' own open state decides which lines
    // appear.
    for (const ClothItem1& entry : clothItems.cloth_itme1) showLinesOfOpenPoints(entry.cloths);
}

void MapingCutting::markingScan() {
    for (size_t i = 0; i < clothItems.cloth_itme1.size(); ++i) {
        if (!inPlay(i)) continue;
        const std::vector<ObjRef>& points = clothItems.cloth_itme1[i].cloths;
        if (markNext(points) == Step::Last) markingDone(points, true);
    }
}

// The first entry in play with an enabled HitBox wins. The result points into clothItems, so it
// holds only while that list is left unchanged.
const std::vector<ObjRef>* MapingCutting::lineInPlay() const {
    for (size_t i = 0; i < clothItems.cloth_itme1.size(); ++i) {
        if (!inPlay(i)) continue;
        for (const ObjRef& point : clothItems.cloth_itme1[i].cloths)
            if (const HitBox* box = point ? point->get<HitBox>() : nullptr; box && box->enabled)
                return &clothItems.cloth_itme1[i].cloths;
    }
    return nullptr;
}

// The HitBox on the scissors themselves does the cutting, not the one on their first child.
const HitBox* MapingCutting::blades() const { return ciszer ? ciszer->get<HitBox>() : nullptr; }

void MapingCutting::cuttingScan() {
    for (size_t i = 0; i < clothItems.cloth_itme1.size(); ++i) {
        if (!inPlay(i)) continue;
        const ClothItem1& entry = clothItems.cloth_itme1[i];
        // Without a turn of its own the scissors keep the one they have.
        auto turn = [this, &entry](size_t k) {
            const Vec3* r = entryAt(entry.ciszer_Rot, int(k));
            return r ? *r : ciszer->rotation();
        };
        // The outline is two levels above a point: the point's parent is its holder, and the
        // holder's parent draws the outline. Taking front() relies on the chain having a point,
        // which validate() demands.
        if (cutNext(entry.cloths, turn) == Step::Last)
            cuttingDone(entry.cloths, *holderOf(entry.cloths.front()).parent(), kScissorsParkedTurn);
    }
}

void MapingCutting::NextBtn() {
    AdsScript::is_Ads = false;
    // Next is hidden before the screen changes; cuttingDone brings it back once the new piece is
    // cut.
    showAt(buttons, 0, false);
    switch (screen_Id) {
        case 0: nextScreen(screen1, screen2, 1); break;
        case 1: nextScreen(screen2, screen3, 2); break;
        case 2:
            leaveThroughLoading(kStitching, true, false);
            screen_Id = 0;
            break;
        default: break;
    }
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

// The next piece is shown with its first point open, and the chalk comes back for it.
void MapingCutting::nextScreen(const ObjRef& from, const ObjRef& to, size_t entry) {
    if (from) from->hide();
    if (to) to->show();
    // The enabled flag is what marks a point as next, so without this the chalk would have nothing
    // to mark on the new piece.
    if (const ClothItem1* line = entryAt(clothItems.cloth_itme1, int(entry)); line && !line->cloths.empty())
        setEnabled<HitBox>(line->cloths.front(), true);
    ObjRef tool = chalk;
    // Counted before the chalk is checked, so the screens still advance when there is no chalk.
    ++screen_Id;
    if (!tool) return;
    // Both HitBoxes, the chalk's own and its tip's, are switched on only at arrival. The callback
    // holds the chalk rather than this component, and checks it again because it may be gone by
    // then.
    engine().tweens().move(*tool, kChalkReady, 1.0f).onComplete([tool] {
        if (!tool) return;
        setEnabled<HitBox>(tool, true);
        setEnabled<HitBox>(tool->child(0), true);
    });
}

}  // namespace thimble
