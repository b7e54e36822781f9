#include "activities/choosing_material.h"

#include "activities/object_helpers.h"
#include "activities/two_stage_next.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/animation_player.h"
#include "platform/engine.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(ChoosingMaterial);

namespace {
constexpr int kChosenCloth = 6;
constexpr int kIroningScene = 4;
constexpr Vec3 kRollWaiting{4.95f, -2.03f, 0};  // at the mat's end, whole on screen
}  // namespace

void ChoosingMaterial::start() {
    GameManager::cloth_Id = 0;
    if (GameManager* gm = GameManager::Instance(); gm && table_Items.size() > kChosenCloth)
        tint(table_Items[kChosenCloth], gm->body_color);
}

void ChoosingMaterial::afterPoll() {
    if (isProcessing) OpenCloth();
}

void ChoosingMaterial::OnTouchBegin() {
    updateLocation();
    if (GameController::stop) return;
    // All three run against the same touch; the roll's runs first so that it can take
    // every cloth off the table before the table is tested.
    rollTest();
    scissorsTest();
    tableTest();
}

void ChoosingMaterial::rollTest() {
    if (!cloth_Roller || !hit(cloth_Roller)) return;
    isProcessing = true;
    CommonDownMethod(*cloth_Roller, nullptr, {0, 0, 0}, {1, 1});
    for (const ObjRef& cloth : table_Items) {
        setEnabled<AnimationPlayer>(cloth, false);
        setEnabled<HitBox>(cloth, false);
    }
    setEnabled<HitBox>(selectedItem, false);
    hideArrowHint();
    if (!selectedItem) return;
    CompRef<ChoosingMaterial> self(this);
    engine().tweens().move(*selectedItem, {-1.79f, -2.03f, 0}, 2.0f).linear().onComplete([self] {
        GameController::stop = false;
        if (self) self->selectedItem = nullptr;
    });
}

void ChoosingMaterial::scissorsTest() {
    if (!ciszer || !hit(ciszer)) return;
    GameController::stop = true;
    CommonDownMethod(*ciszer, nullptr, {0, 0, -40}, {1, 1});
    if (GameManager* gm = GameManager::Instance()) gm->ArrowIndecator({-1.25f, -1.72f}, {0, 0, 0}, true);
    if (line) line->show();
}

void ChoosingMaterial::tableTest() {
    // Every cloth under the finger is handled in turn; the last one wins.
    for (const ObjRef& cloth : table_Items) {
        if (!hit(cloth)) continue;
        GameController::stop = false;
        setEnabled<SpriteView>(cloth, false);
        CommonDownMethod(*cloth, nullptr, {0, 0, 0}, {1, 1});
        setEnabled<AnimationPlayer>(selectedItem, false);
        Rgba colour = spriteOf(cloth) ? spriteOf(cloth)->tint : Rgba{};
        tint(cloth_Roller, colour);
        tint(open_Cloth, colour);
        if (!cloth_Roller) continue;
        ObjRef roll = cloth_Roller;
        engine().tweens().move(*cloth_Roller, {1.93f, -2.03f, 0}, 0.5f).linear().onComplete([roll] {
            if (GameManager* gm = GameManager::Instance()) gm->ArrowIndecator({1.95f, -0.97f}, {0, 0, 0}, true);
            setEnabled<HitBox>(roll, true);
        });
    }
}

void ChoosingMaterial::OpenCloth() {
    SpriteView* strip = spriteOf(open_Cloth);
    if (!strip) return;
    float w = strip->size().x;
    if (w < kStripWidth) {
        strip->setWidth(w + kStripGrowthPerSecond * engine().time().deltaTime);
        return;
    }
    isProcessing = false;
    strip->setWidth(kStripWidth);
    if (!ciszer) return;
    ObjRef scissors = ciszer;
    engine().tweens().move(*ciszer, {2.85f, -1.85f, 0}, 0.5f).linear().onComplete([scissors] {
        setEnabled<HitBox>(scissors, true);
        if (scissors) setEnabled<HitBox>(scissors->child(0), true);
    });
}

// Only a frame in which the scissors really moved can start the cut.
void ChoosingMaterial::onDragMoved() {
    if (movedOnto("Ciszer", line)) Cut(*selectedItem);
}

void ChoosingMaterial::OnDragCollision(SceneObject& tmp, SceneObject* other, bool) { landOn(tmp, other); }

// The cut runs by itself as a chain of tweens, each step starting when the one before ends.
void ChoosingMaterial::Cut(SceneObject& tmp) {
    if (line) line->hide();
    setEnabled<HitBox>(&tmp, false);
    OnDragCollision(tmp, cloth_Roller.get(), false);
    CompRef<ChoosingMaterial> self(this);
    ObjRef scissors = tmp;
    engine().tweens().localMove(tmp, {-0.4f, -2.68f, 0}, 0.5f).onComplete([self, scissors] {
        if (self) self->cutAlongLine(scissors);
    });
}

void ChoosingMaterial::cutAlongLine(ObjRef tmp) {
    if (!tmp) return;
    if (GameManager* gm = GameManager::Instance()) gm->AudioSourceLoop(1, true);
    tmp->setPosition({-1.074f, -2.776f, 0});
    tmp->setRotation({0, 0, -100});
    putOnLayer(*tmp, "Default");
    setEnabled<AnimationPlayer>(tmp, true);
    CompRef<ChoosingMaterial> self(this);
    engine().tweens().localMove(*tmp, {-1.31f, -1.66f, 0}, 1.5f).linear().onComplete([self, tmp] {
        if (self) self->putScissorsBack(tmp);
    });
}

void ChoosingMaterial::putScissorsBack(ObjRef tmp) {
    if (!tmp) return;
    if (GameManager* gm = GameManager::Instance()) gm->AudioSourceLoop(1, false);
    setEnabled<AnimationPlayer>(tmp, false);
    if (cloth_Roller) cloth_Roller->setPosition({-2.15f, -2.03f, 0});
    CompRef<ChoosingMaterial> self(this);
    // The pick-up's world position, used as a local one.
    engine().tweens().localMove(*tmp, previousPosition, 0.5f).onComplete([self, tmp] {
        if (self) self->sendScissorsAway(tmp);
    });
}

void ChoosingMaterial::sendScissorsAway(ObjRef tmp) {
    if (!tmp) return;
    CompRef<ChoosingMaterial> self(this);
    // Past the right edge of the widest screen, where it waits for the next strip.
    engine().tweens().localMove(*tmp, {10.0f, -2.3f, 0}, 0.5f).onComplete([self] {
        if (!self) return;
        showAt(self->buttons, 0, true);
        if (GameManager* gm = GameManager::Instance()) gm->TaskSound(0, 11, {0, 0});
    });
}

void ChoosingMaterial::SceneLoad() {
    twoStageNext(buttons, fader, kIroningScene, [this] {
        if (table_Items.size() > kChosenCloth) {
            const ObjRef& chosen = table_Items[kChosenCloth];
            setEnabled<AnimationPlayer>(chosen, true);
            setEnabled<HitBox>(chosen, true);
            setEnabled<SpriteView>(chosen, true);
            if (GameManager* gm = GameManager::Instance()) tint(chosen, gm->skirt_color);
        }
        // The roll waits at the edge of the table; its HitBox stays off until the new cloth is
        // picked, so a touch on it cannot unroll the first stage's colour again.
        if (cloth_Roller) cloth_Roller->setPosition(kRollWaiting);
        if (SpriteView* strip = spriteOf(open_Cloth)) strip->setWidth(0);
    });
}

}  // namespace thimble
