/*
 * Drives a tool that is tapped, flies to a ready place and, on contact with its target, plays a
 * fixed run of tweens before it comes home and is armed again. A tap closes GameController::stop
 * and drops selectedItem at once, so tweens move the tool, not the finger; the contact opens the
 * gate and starts application(). Beside this, Cleaning() fades dirts one after another and passes
 * the work on through handOver(), and BottleJumping() starts a timed shake. The waiting steps are
 * routines or tween callbacks, which outlast the call that began them.
 */
#include "activities/tool_drag.h"

#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/animation_player.h"
#include "platform/engine.h"
#include "platform/list_entry.h"
#include "platform/hit_box.h"
#include "platform/particle_effect.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(ToolDrag);

namespace {
// Alpha lost per call of Cleaning(), not per second, so the fading speed follows how often it is
// called.
constexpr float kFadeStep = 0.02f;
constexpr float kHandOverSeconds = 0.5f;

HitBox* boxOf(SceneObject* o) { return o ? o->get<HitBox>() : nullptr; }

// Does nothing for a null object or one without a HitBox, so callers can pass optional tools and
// children unchecked.
void setBox(SceneObject* o, bool enabled) {
    if (HitBox* box = boxOf(o)) box->enabled = enabled;
}

void setAnimation(SceneObject* o, bool enabled) {
    if (AnimationPlayer* player = o ? o->get<AnimationPlayer>() : nullptr) player->enabled = enabled;
}

void hideArrow() {
    if (GameManager* manager = GameManager::Instance()) manager->ArrowIndecator({0, 0}, {0, 0, 0}, false);
}

Vec3 flat(Vec2 p) { return {p.x, p.y, 0}; }
}  // namespace

// The found tool is cached and looked up again once the cached reference is empty. Without an
// engine no search is made, so the result can be null.
ToolDrag* ToolDrag::Instance() {
    if (!_instance && hasEngine()) _instance = CompRef<ToolDrag>(engine().findObjectOfType<ToolDrag>());
    return _instance.get();
}

void ToolDrag::OnTouchBegin() {
    engine().log().info("Down");
    updateLocation();
    if (GameController::stop) return;
    // The tap test reads the box alone, enabled or not.
    HitBox* own = boxOf(&object());
    if (!own || !own->bounds().contains(location.xy())) return;
    CommonDownMethod(object(), nullptr, ObjEnter_Rot, ObjEnter_Scale);
    // A refused pick-up (the tool is still busy) leaves the tool where it is.
    if (!selectedItem) return;
    // With nothing selected, release() returns early, so lifting the finger neither sends the tool
    // back nor opens the gate. The gate stays closed until OnDragCollision() opens it.
    selectedItem = nullptr;
    engine().tweens().move(object(), flat(ObjEnter_Pos), time).linear();
}

void ToolDrag::pickUpFeedback(SceneObject& obj) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->OtherSound(9);
    manager->Particles(3, obj.position().xy());
}

// The tool's pick-up sets the gate itself, as its last step.
void ToolDrag::onPickedUp(SceneObject&, SceneObject*) { GameController::stop = true; }

// An object named "min" stays where it is while held.
void ToolDrag::moveSelected(SceneObject& obj) {
    if (obj.name() != "min") obj.setPosition(location);
}

void ToolDrag::OnTouchMoved() {
    DragCycle::OnTouchMoved();
    engine().log().info("Drag");
}

void ToolDrag::OnTouchEnded() {
    release();
    engine().log().info("Up");
}

// A press lets go of an item still held, by the same path as a lift; with nothing held it does
// nothing.
void ToolDrag::onPointerPressed() { release(); }

// A copy made from the "Bun" template goes at once; anything else returns as in the shared cycle.
void ToolDrag::release() {
    if (!GameController::stop || !selectedItem) return;
    SceneObject& item = *selectedItem;
    if (item.name() != "Bun(Clone)") {
        DragCycle::OnTouchEnded();
        return;
    }
    item.setLocalScale(previousScale);
    item.setRotation(previousRotaion);
    item.setPosition(previousPosition);
    hideArrow();
    putOnLayer(item, "Default");
    GameController::stop = false;
    // The copy is destroyed only after the last use of item, and selectedItem is cleared so that
    // nothing goes on working with it.
    engine().destroy(item);
    selectedItem = nullptr;
}

// The target is recognised by name, so another object with the same name as col_Obj counts too.
void ToolDrag::onContactBegin(Component&, Component& other) {
    if (col_Obj && other.object().name() == col_Obj->name()) OnDragCollision(object(), other.object(), false);
}

void ToolDrag::OnDragCollision(SceneObject& tmp, SceneObject& other, bool) {
    GameController::stop = false;
    tmp.setLocalScale({1, 1, 0});
    // Both boxes stay off while application() runs, and reArm() turns them on again at its end.
    setBox(&tmp, false);
    setBox(&other, false);
    hideArrow();
    engine().routines().start(object(), application(ObjRef(tmp)));
}

// Home again, the tool and its target take the next tap.
void ToolDrag::reArm(SceneObject& tool) {
    setBox(&tool, true);
    setBox(col_Obj.get(), true);
}

// Move to the target, tilt, tilt back, fly home; each move reads the settings when it starts.
Routine ToolDrag::application(ObjRef tool) {
    // A destroyed tool ends its tween without completion, so past each wait the tool is there.
    Tweens& tweens = engine().tweens();
    // Four tweens of length `time` run one after another, so the whole run lasts about four times
    // `time`. previousPosition is read only when the last one starts.
    co_await TweenDone(tweens.move(*tool, flat(col_ObjPos), time));
    co_await TweenDone(tweens.rotate(*tool, ObjDrag_Rot, time));
    co_await TweenDone(tweens.rotate(*tool, {0, 0, 0}, time));
    co_await TweenDone(tweens.move(*tool, previousPosition, time));
    reArm(*tool);
}

// Does one step of cleaning per call, for each enabled dirt that the tip of the held item touches.
// counterId counts the finished dirts across calls and is also the index of the next dirt to open.
// With counter = 3, the first finished dirt opens entry 1, the second opens entry 2, and the third
// starts the hand-over and resets the count to 0.
void ToolDrag::Cleaning(const std::vector<ObjRef>& pre_dirts, const std::vector<ObjRef>& next_dirts, int counter,
                        int pos_counter, SceneObject* previous_Tool, SceneObject* next_Tool,
                        const std::vector<Vec2>& pos, Vec2 exit_Pos, bool isTrue) {
    GameManager* manager = GameManager::Instance();
    // The tip is the first child of the held item. With nothing held there is no tip, and every
    // enabled dirt counts as untouched.
    HitBox* tip = boxOf(selectedItem ? selectedItem->child(0) : nullptr);
    // The list is read afresh each turn: a dirt enabled here is tested in this same call.
    for (size_t i = 0; i < pre_dirts.size(); ++i) {
        SceneObject* dirt = pre_dirts[i].get();
        HitBox* box = boxOf(dirt);
        if (!box || !box->enabled) continue;
        if (!tip || !box->intersects(*tip)) {
            if (manager) manager->AudioSourceLoop(18, false);
            continue;
        }
        if (manager) manager->AudioSourceLoop(3, true);
        GameManager::stop = false;
        SpriteView* sprite = dirt->get<SpriteView>();
        float alpha = sprite ? sprite->tint.a : 0;
        // From alpha 1 a dirt takes about 50 touching calls to fade, and the next one finishes it.
        // A dirt without a sprite has alpha 0 and is finished at the first touch.
        if (alpha > 0) {
            sprite->tint = {1, 1, 1, alpha - kFadeStep};
            continue;
        }
        box->enabled = false;
        ++counterId;
        if (counterId == counter) {
            setBox(previous_Tool, false);
            setBox(previous_Tool ? previous_Tool->child(0) : nullptr, false);
            hideArrow();
            if (previous_Tool) {
                // A position missing from the list falls back to (0, 0).
                const Vec2* to = entryAt(pos, pos_counter);
                Vec2 entry = to ? *to : Vec2{};
                CompRef<ToolDrag> self(this);
                // The callback runs after this call has returned, so it holds its own copy of the
                // dirt list and checks that this component still exists.
                engine().tweens().localMove(*previous_Tool, flat(exit_Pos), kHandOverSeconds)
                    .onComplete([self, previous = ObjRef(previous_Tool), next = ObjRef(next_Tool), next_dirts, entry, isTrue] {
                        if (self) self->handOver(previous, next, next_dirts, entry, isTrue);
                    });
            }
            counterId = 0;
        } else if (counterId < int(pre_dirts.size())) {
            SceneObject* next = pre_dirts[size_t(counterId)].get();
            setBox(next, true);
            setAnimation(next, true);
            if (manager && next) {
                Vec3 at = next->position();
                manager->ArrowIndecator({at.x, at.y + 1}, {0, 0, 0}, true);
            }
        }
    }
}

// Runs once the old tool has slid out. With isTrue false no new tool comes in: the counter is
// reset and the first dirt is opened at once. Otherwise the next tool slides to its entry place
// first.
void ToolDrag::handOver(ObjRef previous_Tool, ObjRef next_Tool, std::vector<ObjRef> next_dirts, Vec2 entry, bool isTrue) {
    if (previous_Tool) previous_Tool->hide();
    SceneObject* firstDirt = next_dirts.empty() ? nullptr : next_dirts.front().get();
    if (!isTrue) {
        GameController::Counter = 0;
        setAnimation(firstDirt, true);
        setBox(firstDirt, true);
        return;
    }
    if (!next_Tool) return;
    next_Tool->show();
    engine().tweens().localMove(*next_Tool, flat(entry), kHandOverSeconds).onComplete([next_Tool, next_dirts] {
        // All the dirts animate, but only the first gets its box enabled; Cleaning() opens the
        // others in turn.
        for (const ObjRef& dirt : next_dirts) setAnimation(dirt.get(), true);
        if (!next_dirts.empty()) setBox(next_dirts.front().get(), true);
        if (!next_Tool) return;
        setBox(next_Tool.get(), true);
        setBox(next_Tool->child(0), true);
        setAnimation(next_Tool.get(), true);
    });
}

// The parameter selectedItem hides the member of the same name, so the bottle tested is the one
// passed in. Each call that finds the boxes touching starts a shake of its own, so call it once
// per shake wanted.
void ToolDrag::BottleJumping(SceneObject& selectedItem, SceneObject& other, Vec2 pos1, Vec2 pos2, Vec3 rot, bool) {
    HitBox* bottle = boxOf(&selectedItem);
    HitBox* target = boxOf(&other);
    if (!bottle || !target || !bottle->intersects(*target)) return;
    engine().routines().start(object(), bottleShake(ObjRef(selectedItem), pos1, pos2, rot));
}

// The shake: each move starts when the one before it has ended.
Routine ToolDrag::bottleShake(ObjRef bottle, Vec2 pos1, Vec2 pos2, Vec3 rot) {
    // As in application(): past each wait the bottle is there; its spray is looked up afresh.
    Tweens& tweens = engine().tweens();
    SceneObject& item = *bottle;
    auto spray = [&item] { return item.child(0); };
    auto effect = [&item]() -> ParticleEffect* {
        SceneObject* s = item.child(0);
        return s ? s->get<ParticleEffect>() : nullptr;
    };
    auto jumpSound = [] {
        if (GameManager* manager = GameManager::Instance()) manager->OtherSound(1);
    };
    co_await TweenDone(tweens.move(item, flat(pos1), 0.5f));
    co_await TweenDone(tweens.rotate(item, rot, 0.3f));
    co_await TweenDone(tweens.move(item, flat(pos2), 0.5f));
    jumpSound();
    if (SceneObject* s = spray()) s->show();
    if (ParticleEffect* e = effect()) e->Play();
    co_await TweenDone(tweens.move(item, flat(pos1), 0.2f));
    if (ParticleEffect* e = effect()) e->Stop();
    co_await TweenDone(tweens.move(item, flat(pos2), 0.2f));
    jumpSound();
    if (ParticleEffect* e = effect()) e->Play();
    co_await TweenDone(tweens.move(item, flat(pos1), 0.2f));
    jumpSound();
    co_await TweenDone(tweens.move(item, flat(pos2), 1.0f));
    if (SceneObject* second = item.child(1)) second->hide();
    // No Stop() follows the second Play(); the spray is hidden instead.
    if (SceneObject* s = spray()) s->hide();
    co_await TweenDone(tweens.rotate(item, {0, 0, 0}, 0.5f));
    co_await TweenDone(tweens.move(item, previousPosition, 0.5f));
    item.setLocalScale(previousScale);
    putOnLayer(item, "Default");
}

void ToolDrag::SoundPartilce(bool isTrue, Vec2 pos) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (isTrue) {
        int r = engine().random().range(0, 10);  // one draw picks the task sound, its sparkle and the praise
        manager->TaskSound(r, r, pos);
        manager->GoodJobSound(r);
        return;
    }
    // This case uses the fixed entry 11 and the place (0, 0); pos is ignored.
    manager->TaskSound(0, 11, {0, 0});
    manager->GoodJobSound(11);
}

}  // namespace thimble
