/*
 * Runs the catalogue by showing, hiding and locking entries of Items, which are found by fixed
 * index. Saree and Maxi share pick and differ only in the Kind they pass. The road goes into a
 * static and the colours into the game manager, where later scenes can read them.
 */
#include "menus/selection_script.h"

#include <algorithm>

#include "frame/clicked_control.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "platform/engine.h"
#include "platform/list_entry.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(SelectionScript);

namespace {
// Accepts a null control or one without a button, so callers can pass a child that may be missing.
void lock(SceneObject* control) {
    if (UiButton* button = control ? control->get<UiButton>() : nullptr) button->interactable = false;
}

// A missing part or image counts as white.
Rgba colourOf(SceneObject* part) {
    UiImage* image = part ? part->get<UiImage>() : nullptr;
    return image ? image->color : Rgba{1, 1, 1, 1};
}
}  // namespace

SceneObject* SelectionScript::item(int index) const {
    return objectAt(Items, index);
}

void SelectionScript::DressCatalog() {
    for (int part : {0, 1})
        if (SceneObject* o = item(part)) o->show();
    // The tapped control hides itself, and the image on its parent is switched on in its place.
    if (SceneObject* control = engine().selectedObject()) {
        control->hide();
        if (UiImage* book = control->parent() ? control->parent()->get<UiImage>() : nullptr) book->enabled = true;
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->ButtonSound(5, 0, clickedPosition());
        manager->ArrowIndecator(Vec2{}, Vec3{}, false);
    }
}

// The last child's number ends the range: five dresses give 0 to 4. An empty or missing shelf
// gives 0 to 0.
IntRange SelectionScript::dressesOn(const Kind& kind) const {
    SceneObject* shelf = item(kind.shelf);
    return {0, shelf ? std::max(0, shelf->childCount() - 1) : 0};
}

// The number is ignored here and in Maxi; pick reads the dress from the engine's selected object.
void SelectionScript::Saree(int) { pick(kSaree); }

void SelectionScript::Maxi(int) { pick(kMaxi); }

void SelectionScript::pick(const Kind& kind) {
    // Set before the checks below, so the road holds even without a game manager.
    GameController::mapScene_Id = kind.road;
    if (SceneObject* part = item(kind.hiddenPart)) part->hide();
    SceneObject* dress = engine().selectedObject();
    if (SceneObject* preview = item(kind.preview)) {
        preview->show();
        engine().tweens().scale(*preview, {1, 1, 0}, 0.5f);
        UiImage* shown = preview->get<UiImage>();
        UiImage* picked = dress ? dress->get<UiImage>() : nullptr;
        if (shown && picked) shown->sprite = picked->sprite;
    }
    if (SceneObject* shelf = item(kind.shelf)) {
        // Locking the whole shelf makes the first pick final. This loop reaches only the buttons
        // on the dresses themselves, so the next one locks those that sit on a child.
        for (auto& control : shelf->children()) lock(control.get());
        for (int d : kind.lockedDresses)
            if (SceneObject* withOwnControl = shelf->child(d)) lock(withOwnControl->child(2));
    }
    if (next_Btn) next_Btn->show();
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // Without a selected dress the manager keeps the colours it had.
    if (dress) {
        manager->body_color = colourOf(dress->child(0));
        manager->skirt_color = colourOf(dress->child(1));
    }
    manager->ButtonSound(4, 0, clickedPosition());
}

void SelectionScript::SceneLoad(int scene) { leaveThroughLoading(scene, true); }

}  // namespace thimble
