/*
 * Shows the kept dresses as copies of figure prefabs on the hangers, in the page's slots and on
 * the form. refresh removes the old copies, loads the list and fills the hangers; Open fills the
 * slots and puts the first dress on the form. One index means the same dress in the list, on the
 * hangers and in the slots, so their order must agree.
 */
#include "menus/wardrobe_rack.h"

#include <algorithm>

#include "frame/dress_figure.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(WardrobeRack);

namespace {
constexpr int kRackOrder = -8;  // the rack's dresses draw here on "Default": over the shop and rack, under the controls
}

std::optional<FieldFault> WardrobeRack::validate() const {
    // dressUp indexes figures by road with no bounds check, so the count has to match.
    if (figures.size() != size_t(Wardrobe::kRoads))
        return FieldFault{"figures", "one figure for each road: " + std::to_string(Wardrobe::kRoads) + " are needed"};
    return std::nullopt;
}

// A copy of the dress's figure under `at`, wearing it; nullptr when the figure cannot be made.
DressFigure* WardrobeRack::dressUp(SceneObject& at, const KeptDress& dress, float scale) {
    SceneObject* copy = engine().instantiate(figures[size_t(dress.road)], &at);
    DressFigure* figure = copy ? copy->get<DressFigure>() : nullptr;
    if (!figure) return nullptr;
    // The prefab's own position and scale are replaced, so the copy sits at the spot's origin.
    copy->setLocalPosition({0, 0, 0});
    copy->setLocalScale({scale, scale, 1});
    figure->wear(dress);
    return figure;
}

void WardrobeRack::start() {
    if (page) page->hide();
    refresh();
}

// Empties the slots too, but only the next Open fills them again.
void WardrobeRack::refresh() {
    // Only children carrying a figure are removed; other art under the spot stays.
    auto clear = [](const ObjRef& spot) {
        if (!spot) return;
        for (auto& child : spot->children())
            if (child->get<DressFigure>()) engine().destroy(*child);
    };
    for (const ObjRef& spot : hangers) clear(spot);
    for (const ObjRef& spot : slots) clear(spot);
    clear(model);
    // The figure this pointed to has just been destroyed with the model's children.
    onModel_ = nullptr;
    if (chosen) chosen->hide();
    dresses_ = wardrobeOf(engine()).load();
    // Stops at the shorter list: three hangers and five dresses show the three newest.
    for (size_t i = 0; i < hangers.size() && i < dresses_.size(); ++i) {
        if (!hangers[i]) continue;
        if (DressFigure* figure = dressUp(*hangers[i], dresses_[i], hangerScale)) figure->hang("Default", kRackOrder, false);
    }
}

void WardrobeRack::update() {
    if (page && page->activeSelf() && engine().backReleased()) Close();
}

// The frame of closing still counts, so the key press that closed the page is not answered again
// elsewhere.
bool WardrobeRack::holdsBackKey() const {
    return (page && page->activeSelf()) || closedOnFrame_ == engine().time().frameCount;
}

void WardrobeRack::Open() {
    if (!page || page->activeSelf()) return;
    page->show();
    for (size_t i = 0; i < slots.size(); ++i) {
        SceneObject* slot = slots[i].get();
        // Slots stay filled between openings, so one that has a figure is skipped. Destroyed
        // copies don't count, which lets a slot be filled anew after refresh.
        if (!slot || i >= dresses_.size() || std::any_of(slot->children().begin(), slot->children().end(), [](auto& c) {
                return !c->destroyed() && c->template get<DressFigure>();
            }))
            continue;
        if (DressFigure* figure = dressUp(*slot, dresses_[i], slotScale)) figure->hang("Mold", 0, false);
    }
    if (!dresses_.empty()) Show(0);
    if (GameManager* manager = GameManager::Instance()) manager->ButtonclickSound(4);
}

void WardrobeRack::Close() {
    if (!page || !page->activeSelf()) return;
    page->hide();
    closedOnFrame_ = engine().time().frameCount;
    if (GameManager* manager = GameManager::Instance()) manager->ButtonclickSound(4);
}

void WardrobeRack::Show(int slot) {
    // The page can have more slots than dresses: with eight slots and five dresses, 5 to 7 do
    // nothing.
    if (slot < 0 || size_t(slot) >= dresses_.size() || !model) return;
    if (SceneObject* old = onModel_.get()) engine().destroy(*old);
    // Cleared first, so a figure that cannot be made leaves no handle to the old one.
    onModel_ = nullptr;
    if (DressFigure* figure = dressUp(*model, dresses_[size_t(slot)], modelScale)) {
        figure->hang("Mold", 0, true);
        onModel_ = ObjRef(&figure->object());
    }
    // The ring moves only when the dress has a slot on the page, as there may be more dresses than
    // slots.
    if (chosen && size_t(slot) < slots.size() && slots[size_t(slot)]) {
        chosen->show();
        chosen->setPosition(slots[size_t(slot)]->position());
    }
    // The remainder keeps the number within 0 to 11: slot 13 gives 1.
    if (GameManager* manager = GameManager::Instance()) manager->GoodJobSound(slot % 12);
}

}  // namespace thimble
