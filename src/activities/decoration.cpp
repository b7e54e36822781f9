/*
 * Dresses a finished garment from the option the player taps, then takes the player out of the
 * scene. SeletButtons records the open category in sprite_Id, and Bodies and Saree use that number
 * as the index of the part in items to restyle. Both of them also set chosen_, which decides in
 * SceneLoad whether the dress is kept and celebrated or the scene is simply left. The tapped
 * option itself comes from the engine's selected object, not from the handler's argument.
 */
#include "activities/decoration.h"

#include <algorithm>
#include <limits>

#include "activities/object_helpers.h"
#include "ads/ads_script.h"
#include "frame/clicked_control.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"
#include "frame/wardrobe.h"
#include "platform/engine.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

THIMBLE_COMPONENT(Decoration);

namespace {
constexpr int kSareeDecoration = 11;
constexpr int kPatternCategory = 2;   // its options also restyle the part below
constexpr int kPatternPart = 4;
constexpr int kPreviewPage = 1;       // its first five options preview the chosen colour
constexpr int kPreviewOptions = 5;
constexpr int kMainMenu = 1;

UiImage* imageOf(SceneObject* o) { return o ? o->get<UiImage>() : nullptr; }
SceneObject* childOf(SceneObject* o, int index) { return o ? o->child(index) : nullptr; }

// The picture of a part takes the picture of an option's image; the draw size stays.
void copyPicture(SceneObject* part, SceneObject* option) {
    // Only the picture is copied, not the option's colour, and a missing sprite or image on either
    // side leaves the part as it was.
    SpriteView* s = spriteOf(part);
    UiImage* image = imageOf(option);
    if (s && image) s->sprite = image->sprite;
}
}  // namespace

SceneObject* Decoration::item(int index) const {
    return objectAt(items, index);
}

void Decoration::start() {
    sprite_Id = 0;
    chosen_ = false;
    GameController::stop = false;
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    tint(body, manager->body_color);
    tint(skirt, manager->skirt_color);
    // Read after the two tints above, so if item 1 is the body or the skirt, the previews take its
    // new colour. Without a sprite there they turn white.
    previewColour(spriteOf(item(kPreviewPage)) ? spriteOf(item(kPreviewPage))->tint : Rgba{1, 1, 1, 1});
    if (engine().activeScene() != kSareeDecoration || !skirt) return;
    // Children 0 and 1 of the skirt take the skirt colour, and those from 2 on take the body
    // colour.
    for (int i = 0; i < skirt->childCount(); ++i)
        tint(skirt->child(i), i < 2 ? manager->skirt_color : manager->body_color);
}

// The first options of the preview page show their part in its colour, from the start on,
// so that their white pictures never vanish on the white panel.
void Decoration::previewColour(Rgba colour) {
    SceneObject* preview = childOf(content.get(), kPreviewPage);
    for (int k = 0; k < kPreviewOptions; ++k)
        if (UiImage* shown = imageOf(childOf(preview, k))) shown->color = colour;
}

// Five pages give 0 to 4. The max keeps an empty content at 0 to 0 instead of an upper end of -1.
IntRange Decoration::pages() const { return {0, content ? std::max(0, content->childCount() - 1) : 0}; }

IntRange Decoration::praises() {
    // Without a game manager no praise plays, so any id is harmless.
    GameManager* manager = GameManager::Instance();
    return {0, manager ? int(manager->good_JobSound.size()) - 1 : std::numeric_limits<int>::max()};
}

void Decoration::SeletButtons(int id) {
    sprite_Id = id;
    if (content) {
        for (auto& page : content->children()) page->hide();
        // Every page was hidden first, so a category without a page leaves none showing, yet
        // sprite_Id has still changed.
        if (SceneObject* page = content->child(id)) page->show();
    }
    if (GameManager* manager = GameManager::Instance()) manager->SoundPartilce(true, body ? body->position().xy() : Vec2{});
}

void Decoration::showAfterChoice() {
    chosen_ = true;
    for (size_t i = 0; i < 2 && i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->show();
}

// The id only picks the praise. An option without an image restyles nothing but still counts as a
// choice.
void Decoration::Bodies(int id) {
    showAfterChoice();
    SceneObject* option = engine().selectedObject();
    if (UiImage* image = imageOf(option)) {
        if (option->name() == "Body") {
            tint(item(sprite_Id), image->color);
            previewColour(image->color);
        } else if (sprite_Id == kPatternCategory) {
            // A pattern changes two parts: item 2 takes the option's colour, and item 4 takes the
            // picture of the option's first child.
            tint(item(kPatternCategory), image->color);
            copyPicture(item(kPatternPart), option->child(0));
        } else {
            copyPicture(item(sprite_Id), option);
        }
    }
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->GoodJobSound(id);
    manager->ButtonSound(4, 1, clickedPosition());
}

void Decoration::Saree(int id) {
    showAfterChoice();
    SceneObject* option = engine().selectedObject();
    if (option && option->name() == "Saree") {
        if (skirt) skirt->hide();
        if (saree) {
            saree->show();
            copyPicture(saree.get(), option);
            copyPicture(saree->child(0), option->child(0));
            copyPicture(saree->child(1), option->child(1));
        }
    } else {
        copyPicture(item(sprite_Id), option);
    }
    // White clears a colour that Bodies may have left on this part, which would otherwise tint the
    // new picture. It runs after a saree choice too.
    tint(item(sprite_Id), {1, 1, 1, 1});
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->ButtonSound(4, 0, clickedPosition());
    manager->GoodJobSound(id);
}

void Decoration::SceneLoad(int scene) {
    AdsScript::is_Ads = false;
    // While the celebration plays, further taps do nothing, so the dress is not added twice and
    // the celebration is not restarted. With nothing chosen the scene is left at once and nothing
    // is kept.
    if (!chosen_ || (celebration && celebration->playing())) {
        if (!chosen_) leaveThroughLoading(scene, scene != kMainMenu);
        return;
    }
    // Kept at the tap, so the dress is safe however the celebration ends.
    if (figure) wardrobeOf(engine()).add(figure->worn());
    if (!celebration) {
        leaveThroughLoading(scene, scene != kMainMenu);
        return;
    }
    if (GameManager* manager = GameManager::Instance()) manager->ButtonSound(4, 0, clickedPosition());
    // The callback captures only the scene number, so it does not need this component to exist
    // when the celebration ends.
    celebration->play([scene] { leaveThroughLoading(scene, scene != kMainMenu, false); });
}

}  // namespace thimble
