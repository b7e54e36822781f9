#include "activities/maping.h"

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "platform/animation_player.h"
#include "platform/engine.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(Maping);

namespace {
constexpr int kSareeOffset = 4;  // the saree road's ends, scales and marks follow the maxi road's four
constexpr size_t kMaxiMeasurements = 4, kSareeMeasurements = 3;
constexpr int kMaxiCutting = 6, kSareeCutting = 9;
constexpr int kTapeSound = 6;  // other_Sound: the band zips out
constexpr float kTapeX = 2.8f;  // the tape and its pocket, clear of the banner at the top

Vec3 flat(Vec2 v) { return {v.x, v.y, 0}; }
}  // namespace

bool Maping::sareeRoad() { return GameController::mapScene_Id != 0; }

void Maping::start() {
    GameController::Counter = 0;
    GameController::stop = false;
    if (inch_Tap) {
        ObjRef tape = inch_Tap;
        engine().tweens().localMove(*inch_Tap, {kTapeX, 0.52f, 0}, 0.5f).onComplete([tape] {
            setEnabled<AnimationPlayer>(tape, true);
            setEnabled<HitBox>(tape, true);
        });
    }
    if (GameController::mapScene_Id == 1)
        if (SpriteView* s = spriteOf(pad)) s->sprite = pad_Sprite;
}

// Lists per measurement of the road (the maxi's are the longer), and lists per end of both roads.
std::optional<FieldFault> Maping::validate() const {
    const size_t ends = kSareeOffset + kSareeMeasurements;
    struct Need { const char* field; size_t have, want; };
    for (const Need& n : {Need{"pos", pos.size(), kMaxiMeasurements}, Need{"lines", lines.size(), kMaxiMeasurements},
                          Need{"tape_pos", tape_pos.size(), kMaxiMeasurements},
                          Need{"tape_rot", tape_rot.size(), kMaxiMeasurements}, Need{"pos1", pos1.size(), ends},
                          Need{"tape_Sca1e", tape_Sca1e.size(), ends}, Need{"pad_Items", pad_Items.size(), ends}})
        if (auto fault = tooShort(n.field, n.have, n.want)) return fault;
    return std::nullopt;
}

void Maping::OnTouchBegin() {
    updateLocation();
    if (GameController::stop || !inch_Tap) return;
    if (!hit(inch_Tap)) return;
    GameController::stop = true;
    showAt(lines, GameController::Counter, true);
    CommonDownMethod(*inch_Tap, tape_Collider.get(), {0, 0, 0}, {1, 1});
    setEnabled<AnimationPlayer>(selectedItem, false);
    if (GameManager* gm = GameManager::Instance(); gm && gm->jaliIndicator) gm->jaliIndicator->hide();
}

// The target can be reached only while the tape is held.
void Maping::onPickedUp(SceneObject&, SceneObject* other) { setEnabled<HitBox>(other, true); }

// Only a frame in which the tape really moved can reach the target.
void Maping::onDragMoved() {
    if (movedOnto("InchTape", tape_Collider)) measure(*selectedItem);
}

void Maping::OnDragCollision(SceneObject& tmp, SceneObject* other, bool) { landOn(tmp, other); }

// One measurement runs by itself as a chain of tweens, each step starting when the one before ends.
void Maping::measure(SceneObject& tmp) {
    int k = GameController::Counter;
    int j = sareeRoad() ? k + kSareeOffset : k;
    OnDragCollision(tmp, tape_Collider.get(), false);
    showAt(lines, k, false);
    const Vec2* start = entryAt(pos, k);
    if (!start) return;
    CompRef<Maping> self(this);
    ObjRef tape = tmp;
    engine().tweens().localMove(tmp, flat(*start), 0.5f).onComplete([self, tape, j] {
        if (self) self->runTape(tape, j);
    });
}

void Maping::runTape(ObjRef tmp, int j) {
    const Vec2* end = entryAt(pos1, j);
    if (!tmp || !end) return;
    CompRef<Maping> self(this);
    engine().tweens().localMove(*tmp, flat(*end), 1.5f).onComplete([self, tmp, j] {
        if (self) self->markEnd(tmp, j);
    });
    if (GameManager* gm = GameManager::Instance()) gm->OtherSound(kTapeSound);
    const Vec2* s = entryAt(tape_Sca1e, j);
    if (SceneObject* b = band(); b && s) engine().tweens().scale(*b, {s->x, s->y, 0}, 1.5f);
}

void Maping::markEnd(ObjRef tmp, int j) {
    const Vec2* end = entryAt(pos1, j);
    if (!tmp || !end) return;
    showAt(pad_Items, j, true);
    CompRef<Maping> self(this);
    // The tape is already at the end: this only holds it there for a second.
    engine().tweens().localMove(*tmp, flat(*end), 1.0f).onComplete([self, tmp] {
        if (self) self->returnTape(tmp);
    });
}

void Maping::returnTape(ObjRef tmp) {
    if (!tmp) return;
    if (SceneObject* b = band()) b->setLocalScale({1, 0, 0});
    CompRef<Maping> self(this);
    // The pick-up's world position, used as a local one.
    engine().tweens().localMove(*tmp, previousPosition, 0.5f).onComplete([self, tmp] {
        if (self) self->finishMeasurement(tmp);
    });
}

void Maping::finishMeasurement(ObjRef tmp) {
    if (!tmp) return;
    bool saree = sareeRoad();
    GameManager* gm = GameManager::Instance();
    bool last = size_t(GameController::Counter) + 1 >= (saree ? kSareeMeasurements : kMaxiMeasurements);
    if (last) {
        GameController::Counter = 0;
        // Away past the edge of the widest or tallest screen: off to the right, or up into the pocket.
        Vec3 exit = saree ? Vec3{9.6f, -2.49f, 0} : Vec3{kTapeX, 5.0f, 0};
        CompRef<Maping> self(this);
        engine().tweens().localMove(*tmp, exit, 0.5f).onComplete([self] {
            if (self) showAt(self->buttons, 0, true);
        });
        if (!saree && gm) gm->SoundPartilce(false, {0, 0});
        return;
    }
    setEnabled<HitBox>(tmp, true);
    setEnabled<AnimationPlayer>(tmp, true);
    int next = ++GameController::Counter;
    if (tap) {
        if (const Vec2* at = entryAt(tape_pos, next)) tap->setLocalPosition(flat(*at));
        if (const Vec3* turn = entryAt(tape_rot, next)) tap->setRotation(*turn);
    }
    showAt(lines, next, true);
    if (!saree && gm) gm->SoundPartilce(true, {0, 0});
}

void Maping::SceneLoad(int) {
    AdsScript::is_Ads = false;
    leaveThroughLoading(sareeRoad() ? kSareeCutting : kMaxiCutting, true);
}

}  // namespace thimble
