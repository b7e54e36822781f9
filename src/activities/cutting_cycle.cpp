/*
 * Moves a chalk, and then scissors, along a chain of points where an enabled HitBox marks the
 * point that is open. moveSelected() places the held tool and records the path of its working part
 * in stroke_, and markNext() and cutNext() sweep that path over the open boxes, closing each point
 * reached and opening the next. markingDone() opens the first point again and sends the chalk out
 * before the scissors come in, so the same chain serves both passes. cuttingDone() then clears the
 * drawing and shows the button.
 */
#include "activities/cutting_cycle.h"

#include <cmath>
#include <utility>

#include "activities/object_helpers.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/swept_box.h"
#include "platform/animation_player.h"
#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"

namespace thimble {

namespace {
// Tools wait past the right edge of the widest screen (21:9 shows 8.75 units either side).
constexpr Vec3 kChalkParked{9.6f, 0.05f, 0};
constexpr Vec3 kScissorsReady{2.71f, 1.93f, 0};
constexpr Vec3 kScissorsParked{9.6f, 1.77f, 0};
constexpr Vec3 kScissorsHeld{0, 0, -40};  // the turn of scissors in the hand
// Shared by all the flights: after marking, the chalk takes 1 s to leave and the scissors 1 s to
// arrive, so they can be picked up about 2 s later.
constexpr float kFlightSeconds = 1.0f;
constexpr int kChalkSound = 5;  // other_Sound: a stroke of chalk

// A point's HitBox; nullptr for a list entry that is none or has no HitBox.
const HitBox* boxOf(const ObjRef& point) { return point ? point->get<HitBox>() : nullptr; }

Vec2 halfOf(const Box& b) { return (b.max - b.min) * 0.5f; }

// Keeps one entry for every point, even one without a HitBox, so an index here means the same
// point as in the list.
std::vector<Vec2> centresOf(const std::vector<ObjRef>& points) {
    std::vector<Vec2> at;
    for (const ObjRef& p : points) at.push_back(boxOf(p) ? boxOf(p)->bounds().center() : Vec2{});
    return at;
}

// Gives nothing once every point is closed, and the tool then simply follows the finger.
std::optional<size_t> firstOpen(const std::vector<ObjRef>& points) {
    for (size_t k = 0; k < points.size(); ++k)
        if (const HitBox* box = boxOf(points[k]); box && box->enabled) return k;
    return std::nullopt;
}
}  // namespace

// Picking up a cutting tool sparkles with effect 0, not the usual 1.
CuttingCycle::CuttingCycle() { pickUpParticle = 0; }

// The stop flag is static and outlives a scene; left set, it would make OnTouchBegin() ignore
// every touch.
void CuttingCycle::start() {
    screen_Id = 0;
    GameController::stop = false;
}

void CuttingCycle::OnTouchBegin() {
    updateLocation();
    if (GameController::stop) return;
    if (pickUpIfHit(chalk, nullptr, {0, 0, 0}, {1, 1})) {
        hideNetHint();
        showOpenLines();
    }
    if (pickUpIfHit(ciszer, nullptr, kScissorsHeld, {1, 1})) hideNetHint();
}

void CuttingCycle::hideNetHint() {
    if (GameManager* gm = GameManager::Instance()) gm->JaliIndecator({0, 0}, {0, 0, 180}, false);
}

// The part of a tool that marks or cuts, chosen by the object's name; a tool with any other name
// gets nullptr and is dragged freely.
const HitBox* CuttingCycle::workOf(const SceneObject& tool) const {
    if (tool.name() == "Chalk") return chalkTip();
    if (tool.name() == "Ciszer") return blades();
    return nullptr;
}

// The tool goes to the finger; near the open stretch of its line (the segments either side
// of the open point, and one more for a fast finger) it goes onto the line instead.
void CuttingCycle::moveSelected(SceneObject& tool) {
    const HitBox* work = workOf(tool);
    // Cleared on every step and set again only when the tool lands on the line, so after leaving
    // the line the next landing has no earlier place to join up with.
    std::optional<float> wasAlong = std::exchange(along_, std::nullopt);
    if (!work) {
        tool.setPosition(location);
        return;
    }
    // Read before the tool moves, so the path starts where the last step left the working part.
    stroke_ = {work->bounds().center()};
    tool.setPosition(location);
    const std::vector<ObjRef>* line = lineInPlay();
    std::optional<size_t> open = line ? firstOpen(*line) : std::nullopt;
    if (open) {
        std::vector<Vec2> at = centresOf(*line);
        // With point 3 open the search starts at point 2, to include the segment leading up to it.
        // Point 0 has none before it, and subtracting 1 from an unsigned 0 would wrap.
        size_t first = *open == 0 ? 0 : *open - 1;
        std::optional<LinePlace> place = nearestOnLine(at, first, *open + 2, location.xy());
        if (place && place->distance <= kFollowReach) {
            // Measured from the working part, not the tool's origin, so it is the tip or the
            // blades that land on the line.
            Vec2 shift = place->at - work->bounds().center();
            tool.setPosition(tool.position() + Vec3{shift.x, shift.y, 0});
            along_ = place->along;
            // Adds the corners passed since the last step, so the path bends with the line instead
            // of cutting across it. Going from 1.4 to 3.2 adds points 2 and 3; going backwards
            // adds none.
            if (wasAlong)
                for (size_t m = size_t(std::floor(*wasAlong)) + 1; float(m) < place->along; ++m) stroke_.push_back(at[m]);
        }
    }
    stroke_.push_back(work->bounds().center());
}

// Returns what act gave for the latest point reached, or Missed if the path reached none.
CuttingCycle::Step CuttingCycle::sweep(const std::vector<ObjRef>& points, const HitBox& work,
                                       const std::function<Step(size_t)>& act) {
    Step result = Step::Missed;
    // A function rather than a fixed list, because act closes one box and opens another during the
    // sweep. Closed points stay as empty entries to keep the indices in step.
    auto open = [&points] {
        std::vector<std::optional<Box>> boxes;
        for (const ObjRef& p : points) {
            const HitBox* box = boxOf(p);
            boxes.push_back(box && box->enabled && box->object().inPlay() ? std::optional(box->bounds()) : std::nullopt);
        }
        return boxes;
    };
    sweepPath(stroke_, halfOf(work.bounds()), open, [&](size_t k) {
        result = act(k);
        return result != Step::Last;
    });
    return result;
}

// A tool held still tests nothing: only a step that moved it marks or cuts.
void CuttingCycle::onDragMoved() {
    if (!selectedMoved()) return;
    SceneObject& tool = *selectedItem;
    if (tool.name() == "Chalk") markingScan();
    else if (tool.name() == "Ciszer") cuttingScan();
}

// Reports the first fault only. The marking and cutting code uses each point's line and SpriteView
// without checking, and takes points.front(), so a chain must pass these checks first. The
// expected nesting is an outline, then a holder whose first child is the line, with the point also
// under that holder.
std::optional<FieldFault> CuttingCycle::chainFault(const std::vector<ObjRef>& points, const std::string& field) {
    if (points.empty()) return FieldFault{field, "a cutting chain needs at least one point"};
    for (size_t k = 0; k < points.size(); ++k) {
        std::string entry = field + "[" + std::to_string(k) + "]";
        const SceneObject* point = points[k].get();
        if (!point) return FieldFault{entry, "a point of a cutting chain cannot be none"};
        if (!point->get<HitBox>()) return FieldFault{entry, "point \"" + point->path() + "\" has no HitBox"};
        const SceneObject* holder = point->parent();
        const SceneObject* line = holder ? holder->child(0) : nullptr;
        if (!line || !line->get<SpriteView>())
            return FieldFault{entry, "point \"" + point->path() + "\" needs a holder whose first child has a SpriteView"};
        const SceneObject* outline = holder->parent();
        if (!outline || !outline->get<SpriteView>())
            return FieldFault{entry, "point \"" + point->path() + "\" needs an outline with a SpriteView above its holder"};
    }
    return std::nullopt;
}

void CuttingCycle::showLinesOfOpenPoints(const std::vector<ObjRef>& points) {
    for (const ObjRef& point : points)
        if (const HitBox* box = boxOf(point); box && box->enabled) lineOf(point).show();
}

const HitBox* CuttingCycle::chalkTip() const {
    SceneObject* tip = chalk ? chalk->child(0) : nullptr;
    return tip ? tip->get<HitBox>() : nullptr;
}

CuttingCycle::Step CuttingCycle::markNext(const std::vector<ObjRef>& points) {
    const HitBox* tip = chalkTip();
    if (!tip) return Step::Missed;
    return sweep(points, *tip, [&points](size_t k) {
        if (GameManager* gm = GameManager::Instance()) {
            gm->ButtonclickSound(5);
            gm->OtherSound(kChalkSound);
        }
        setEnabled<HitBox>(points[k], false);
        if (k > 0) {
            lineOf(points[k]).show();
            SceneObject& drawn = lineOf(points[k - 1]);
            drawn.show();
            drawn.get<SpriteView>()->tint = {1, 1, 1, 1};
        }
        if (k + 1 == points.size()) return Step::Last;
        setEnabled<HitBox>(points[k + 1], true);
        return Step::Done;
    });
}

// Each point reached turns the scissors to rotationOf(k) and hides the line of the point before
// it, so point 0 hides nothing.
CuttingCycle::Step CuttingCycle::cutNext(const std::vector<ObjRef>& points,
                                         const std::function<Vec3(size_t)>& rotationOf) {
    const HitBox* edge = blades();
    if (!edge || !ciszer) return Step::Missed;
    return sweep(points, *edge, [this, &points, &rotationOf](size_t k) {
        if (GameManager* gm = GameManager::Instance()) gm->OtherSound(1);
        ciszer->setRotation(rotationOf(k));
        if (auto* snip = ciszer->get<AnimationPlayer>()) {
            snip->enabled = true;
            snip->SetTrigger("CiszerActive");
        }
        setEnabled<HitBox>(points[k], false);
        putOnLayer(*ciszer, "Default");
        if (k > 0) lineOf(points[k - 1]).hide();
        if (k + 1 == points.size()) return Step::Last;
        setEnabled<HitBox>(points[k + 1], true);
        return Step::Done;
    });
}

// The finger is usually still down: clearing stop leaves the chalk to its flight, and
// the poll neither moves nor releases it any more.
void CuttingCycle::markingDone(const std::vector<ObjRef>& points, bool stepCelebration) {
    if (GameManager* gm = GameManager::Instance()) gm->SoundPartilce(stepCelebration, {0, 0});
    // Marking closed every point, so the first must be opened again or the scissors would have
    // nowhere to start.
    setEnabled<HitBox>(points.front(), true);
    setEnabled<HitBox>(chalk, false);
    // The flight may outlast this component, so the callback holds a reference it can test instead
    // of a bare this.
    CompRef<CuttingCycle> self(this);
    engine().tweens().move(*chalk, kChalkParked, kFlightSeconds).onComplete([self] {
        if (self) self->flyScissorsIn();
    });
    GameController::stop = false;
}

void CuttingCycle::flyScissorsIn() {
    if (!ciszer) return;
    ObjRef scissors = ciszer;
    engine().tweens().move(*scissors, kScissorsReady, kFlightSeconds).onComplete([scissors] {
        if (!scissors) return;
        // Switched on only at arrival, on the scissors and on their first child, so a touch cannot
        // catch them in flight.
        setEnabled<HitBox>(scissors, true);
        setEnabled<HitBox>(scissors->child(0), true);
    });
}

void CuttingCycle::cuttingDone(const std::vector<ObjRef>& points, SceneObject& outline,
                               std::optional<Vec3> parkedRotation) {
    if (GameManager* gm = GameManager::Instance()) gm->SoundPartilce(false, {0, 0});
    showAt(buttons, 0, true);
    outline.get<SpriteView>()->drawing = false;
    // Stops one short: with four points, holders 0 to 2 are hidden and the last one stays.
    for (size_t k = 0; k + 1 < points.size(); ++k) holderOf(points[k]).hide();
    setEnabled<HitBox>(ciszer, false);
    ObjRef scissors = ciszer;
    Tween& flight = engine().tweens().move(*scissors, kScissorsParked, kFlightSeconds);
    // Turned only after the flight, so the scissors leave at the angle of the last cut; without a
    // parked rotation they keep it.
    if (parkedRotation) flight.onComplete([scissors, turn = *parkedRotation] {
        if (scissors) scissors->setRotation(turn);
    });
    GameController::stop = false;
}

}  // namespace thimble
