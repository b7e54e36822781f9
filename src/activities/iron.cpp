#include "activities/iron.h"

#include <algorithm>

#include "activities/object_helpers.h"
#include "activities/two_stage_next.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/hit_box.h"

namespace thimble {

THIMBLE_COMPONENT(Iron);

void Iron::start() {
    GameManager::cloth_Id = 0;
    GameController::stop = false;
    isIron = true;
    isComplete = false;
    if (GameManager* gm = GameManager::Instance()) tintCloths(gm->body_color);
    showNetHint();
}

void Iron::showNetHint() {
    if (GameManager* gm = GameManager::Instance()) gm->JaliIndecator({0, 0}, {0, 0, 180}, true);
}

void Iron::tintCloths(Rgba colour) {
    tint(body_Cloth, colour);
    tint(skirt_Cloth, colour);
}

float Iron::creaseLeft() const {
    const SpriteView* s = spriteOf(body_Cloth);
    return s ? s->tint.a : 0;
}

void Iron::OnTouchBegin() {
    updateLocation();
    if (GameController::stop || !iron) return;
    if (!pickUpIfHit(iron, nullptr, {0, 0, 0}, {1, 1})) return;
    if (GameManager* gm = GameManager::Instance(); gm && gm->jaliIndicator) gm->jaliIndicator->hide();
}

void Iron::moveSelected(SceneObject& obj) {
    if (obj.name() == "Iron" && creaseLeft() > 0) {
        iron_Position = obj.position();
        obj.setPosition({std::clamp(location.x, kMinX, kMaxX), std::clamp(location.y, kMinY, kMaxY), 0});
        return;
    }
    // The first move after the last crease has gone ends the stage.
    IronProcessing(false);
    selectedItem = nullptr;
}

// One fade step at the start of each movement: holding the iron still never fades, and a
// frame that barely moves re-arms the next step.
void Iron::afterPoll() {
    if (!isIron || !selectedItem) return;
    Vec3 now = selectedItem->position();
    if (distance(iron_Position, now) > kStrokeDistance) {
        if (!isComplete && creaseLeft() > 0) {
            isComplete = true;
            IronProcessing(true);
        }
    } else {
        isComplete = false;
    }
    iron_Position = now;
}

void Iron::IronProcessing(bool isTrue) {
    SpriteView* creased = spriteOf(body_Cloth);
    if (isTrue && creased && creased->tint.a > 0) {
        creased->tint.a -= 2 * engine().time().deltaTime;
        if (steam) steam->Play();
        return;
    }
    setEnabled<HitBox>(iron, false);
    GameManager* gm = GameManager::Instance();
    if (gm) gm->SoundPartilce(false, {0, 0});
    if (!iron) return;
    CompRef<Iron> self(this);
    engine().tweens().move(*iron, {7, -3.63f, 0}, 0.5f).onComplete([self] {
        if (!self) return;
        showAt(self->buttons, 0, true);
        if (GameManager* m = GameManager::Instance(); m && m->jaliIndicator) m->jaliIndicator->hide();
        self->isIron = false;
    });
}

void Iron::onReturned(SceneObject&) { showNetHint(); }

void Iron::SceneLoad(int scene) {
    twoStageNext(buttons, fader, scene, [this] {
        if (iron) {
            ObjRef ironRef = iron;
            // Snapped to whole units, the iron comes to rest at (4, -2).
            engine().tweens().move(*iron, {3.88f, -1.88f, 0}, 1.0f).snap().onComplete([ironRef] {
                setEnabled<HitBox>(ironRef, true);
            });
        }
        if (GameManager* gm = GameManager::Instance()) tintCloths(gm->skirt_color);
        showNetHint();
    });
    isIron = true;
    GameController::stop = false;
}

}  // namespace thimble
