/*
 * Runs the two sewing-machine tasks from pick-up to celebration: a held piece is stitched as it is
 * dragged past the needle, and a held cloth feeds itself a little each frame. takePiece() and
 * takeCloth() set selectedItem and close the gate GameController::stop; moving, stitching and
 * lifting then work on that item, and the gate opens again on a lift or when a piece is finished.
 * Progress along a seam lives in the enabled flags of its stitch points. Both tasks end by showing
 * the button that NextBtn() hides again before it changes the screen.
 */
#include "activities/sewing_activity.h"

#include <algorithm>

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "frame/swept_box.h"
#include "platform/animation_player.h"
#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"

namespace thimble {

namespace {

constexpr int kStitchClick = 5;   // btn_Sound: one stitch
constexpr int kSewingLoop = 4;    // other_Sound: the machine running

SpriteView* threadLine(const SceneObject& segment) {
    SceneObject* line = segment.child(0);
    return line ? line->get<SpriteView>() : nullptr;
}

HitBox* stitchPoint(const SceneObject& segment) {
    SceneObject* point = segment.child(1);
    return point ? point->get<HitBox>() : nullptr;
}

// A segment without a stitch point counts as closed.
bool isOpen(const SceneObject& segment) {
    HitBox* point = stitchPoint(segment);
    return point && point->enabled;
}

void showLine(const SceneObject& segment) {
    if (SpriteView* line = threadLine(segment)) line->drawing = true;
}

void setAnimating(const ObjRef& obj, bool on) {
    if (!obj) return;
    if (auto* animation = obj->get<AnimationPlayer>()) animation->enabled = on;
}

void sewingLoop(bool on) {
    if (GameManager* gm = GameManager::Instance()) gm->AudioSourceLoop(kSewingLoop, on);
}

}  // namespace

void SewingActivity::sharedFields(Fields& f) {
    f("buttons", buttons);
    f("cloth", cloth);
    f("cloth1", cloth1);
    f("machine", machine);
    f("mask", mask);
    f("needle", needle);
}

// Returns the first fault found, or nullopt when every segment is complete. Every child of the
// piece is checked, because the stitching code takes the child number as the stitch order and
// looks for children 0 and 1 in each.
std::optional<FieldFault> SewingActivity::seamFault(const ObjRef& piece, const std::string& field) {
    if (!piece) return FieldFault{field, "a piece to sew cannot be none"};
    if (piece->childCount() == 0) return FieldFault{field, "piece \"" + piece->path() + "\" has no seam segments"};
    for (int c = 0; c < piece->childCount(); ++c) {
        const SceneObject& segment = *piece->child(c);
        if (!threadLine(segment) || !stitchPoint(segment))
            return FieldFault{field, "seam segment \"" + segment.path() +
                                         "\" needs a thread line with a SpriteView (child 0) and a stitch point with a HitBox (child 1)"};
    }
    return std::nullopt;
}

void SewingActivity::methods(Methods& m) { m("NextBtn", &SewingActivity::NextBtn); }

void SewingActivity::start() {
    screen_Id = 0;
    // The gate is static, so a value left set from before would block the first touch.
    GameController::stop = false;
    tintPieces();
}

// Feeding goes by frames, not by finger motion, so the cloth slides on under a finger held still.
void SewingActivity::afterPoll() {
    if (isProcessing) Cloth();
}

void SewingActivity::takeCloth() {
    selectedItem = cloth;
    isProcessing = true;
    GameController::stop = true;
    setAnimating(machine, true);
    sewingLoop(true);
}

void SewingActivity::takePiece(SceneObject& piece) {
    selectedItem = piece;
    GameController::stop = true;
    sewingLoop(true);
    setAnimating(needle, true);
    // Both pieceDone() and OnTouchEnded() put the piece back here.
    previousPosition = piece.position();
    // With five segments the flag looks at all five, otherwise at segment 0 alone; min() covers a
    // piece without segments. On a second pick-up point 0 may already be closed, and then its line
    // is left as it is.
    int reveal = revealEveryOpenLine ? piece.childCount() : std::min(1, piece.childCount());
    for (int c = 0; c < reveal; ++c)
        if (isOpen(*piece.child(c))) showLine(*piece.child(c));
}

// The cloth is pulled by the machine, not by the finger.
void SewingActivity::moveSelected(SceneObject& obj) {
    if (obj.name() == "Cloth") return;
    // Must be taken before the position changes: stitchScan() needs the step from the old place to
    // the new one.
    moved_ = (location - obj.position()).xy();
    obj.setPosition(location);
}

// Only real motion sews: a piece held still over the needle stitches nothing.
void SewingActivity::onDragMoved() {
    SceneObject& obj = *selectedItem;
    if (selectedMoved() && obj.name() == stitchedName) stitchScan(obj);
}

// Tested along the piece's move since the last frame: seen from the piece, the needle came
// from where the move began, so a fast swipe sews every stitch it carried past the needle.
void SewingActivity::stitchScan(SceneObject& piece) {
    const HitBox* needleBox = needle ? needle->get<HitBox>() : nullptr;
    if (!needleBox) return;
    Box eye = needleBox->bounds();
    Vec2 at = eye.center();
    // Closed points stay in the list as nullopt, so an index is still the segment number. It is a
    // function, not a fixed list, because each stitch closes one point and opens the next.
    auto open = [&piece] {
        std::vector<std::optional<Box>> points;
        for (int c = 0; c < piece.childCount(); ++c) {
            HitBox* point = stitchPoint(*piece.child(c));
            points.push_back(point && point->enabled && point->object().inPlay() ? std::optional(point->bounds()) : std::nullopt);
        }
        return points;
    };
    // If the needle is at x = 0 and the piece has just moved 2 to the right, the path runs from 2
    // to 0. A point now at x = 1 was at -1 before the move, so it did pass the needle and lies on
    // that path.
    sweepPath({at + moved_, at}, (eye.max - eye.min) * 0.5f, open, [this, &piece](size_t c) { return sew(piece, int(c)); });
}

// One stitch at segment c; false once it finished the piece.
bool SewingActivity::sew(SceneObject& piece, int c) {
    int n = piece.childCount();
    if (GameManager* gm = GameManager::Instance()) gm->ButtonclickSound(kStitchClick);
    // The scan reports only segments whose point exists and is open, so there is no null check.
    // Closing the point keeps it from being stitched twice.
    stitchPoint(*piece.child(c))->enabled = false;
    if (c > 0 && piece.child(0)->activeSelf()) {
        if (SpriteView* sewn = threadLine(*piece.child(c - 1))) {
            sewn->drawing = true;
            sewn->tint = {1, 1, 1, 1};
        }
    }
    if (c == n - 1) {
        pieceDone(piece);
        return false;
    }
    SceneObject& next = *piece.child(c + 1);
    showLine(next);
    if (HitBox* nextPoint = stitchPoint(next)) nextPoint->enabled = true;
    return true;
}

// Opens the gate while the finger may still be down. The later lift then returns at once from
// OnTouchEnded(), so the piece has to be put back here.
void SewingActivity::pieceDone(SceneObject& piece) {
    piece.setPosition(previousPosition);
    for (int c = 0; c < piece.childCount(); ++c) {
        SceneObject& segment = *piece.child(c);
        if (auto* guide = segment.get<SpriteView>()) guide->drawing = false;
        if (SceneObject* point = segment.child(1)) point->hide();
    }
    setAnimating(needle, false);
    if (auto* box = piece.get<HitBox>()) box->enabled = false;
    showAt(buttons, 0, true);
    GameController::stop = false;
    sewingLoop(false);
    if (GameManager* gm = GameManager::Instance()) gm->SoundPartilce(pieceDoneIsStep, {0, 0});
}

// Lifting the finger from a piece puts it back; its stitches stay, and the needle and the
// sewing loop keep running until the piece is finished. Lifting it from the cloth pauses the feeding.
void SewingActivity::OnTouchEnded() {
    if (!GameController::stop || !selectedItem) return;
    SceneObject& obj = *selectedItem;
    if (obj.name() == "Cloth") {
        // Stops Cloth() from the next frame on. The cloth keeps its place, and takeCloth() resumes
        // from there.
        isProcessing = false;
        setAnimating(machine, false);
        sewingLoop(false);
    } else {
        obj.setPosition(previousPosition);
        putOnLayer(obj, "Default");
    }
    GameController::stop = false;
}

void SewingActivity::Cloth() {
    if (!cloth) return;
    Vec3 at = cloth->position();
    // Tested before the move, so the feeding ends in the frame after the limit is reached. A cloth
    // at x = -5 needs 2 seconds at 0.5 units per second, while the mask's x scale grows by 0.136.
    if (at.x <= kFedThroughX) {
        finishFeeding();
        return;
    }
    float dt = engine().time().deltaTime;
    cloth->setPosition({at.x - kFeedSpeed * dt, at.y, 0});
    if (cloth1) {
        Vec3 r = cloth1->rotation();
        cloth1->setRotation({r.x, r.y, r.z - kReelTurn * dt});
    }
    if (mask) {
        Vec3 s = mask->localScale();
        mask->setLocalScale({s.x + kMaskGrowth * dt, s.y, 0});
    }
}

// The machine keeps running and `stop` stays set until the finger is lifted.
void SewingActivity::finishFeeding() {
    sewingLoop(false);
    if (GameManager* gm = GameManager::Instance()) gm->SoundPartilce(true, {0, 0});
    showAt(buttons, 0, true);
    isProcessing = false;
    if (auto* box = cloth->get<HitBox>()) box->enabled = false;
}

void SewingActivity::NextBtn() {
    AdsScript::is_Ads = false;
    showAt(buttons, 0, false);
    std::vector<ObjRef> order = screens();
    int last = int(order.size()) - 1;
    // With three screens, presses go 0 to 1, 1 to 2, and then leave. This branch returns before
    // the button sound below. An empty list gives last = -1, so neither branch runs and only the
    // sound plays.
    if (screen_Id == last) {
        screen_Id = 0;
        leaveThroughLoading(nextScene(), true);
        return;
    }
    if (screen_Id >= 0 && screen_Id < last) {
        showAt(order, screen_Id, false);
        ++screen_Id;
        showAt(order, screen_Id, true);
        if (SceneObject* shown = objectAt(order, screen_Id)) onScreenShown(*shown);
    }
    if (GameManager* gm = GameManager::Instance()) gm->ButtonSound(4, 0, clickedPosition());
}

}  // namespace thimble
