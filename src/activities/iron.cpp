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

namespace {
constexpr int kSteamSound = 2;
}  // namespace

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
    // Without a creased layer there is nothing to iron: the first move ends the stage.
    IronProcessing(false);
}

// One fade step at the start of each movement: holding the iron still never fades, and a
// frame that barely moves re-arms the next step. The jump home of a release is no stroke.
void Iron::afterPoll() {
    if (!isIron || !selectedItem || returning()) return;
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
    GameManager* gm = GameManager::Instance();
    if (isTrue && creased && creased->tint.a > 0) {
        creased->tint.a -= 2 * engine().time().deltaTime;
        if (steam) steam->Play();
        if (gm) gm->OtherSound(kSteamSound);
        if (creased->tint.a > 0) return;  // the stroke that smooths the last crease ends the stage
    }
    setEnabled<HitBox>(iron, false);
    selectedItem = nullptr;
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
