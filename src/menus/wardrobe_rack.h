#pragma once
// The kept dresses on the main menu: a rack whose hangers carry the newest of them, small,
// and a wardrobe page (opened by a tap on the rack) with every kept dress; a tap on one
// shows it large on the dress form. Each dress is drawn by its road's figure prefab, the
// same drawing as in decoration. The page holds the back key while it is open.
#include <vector>

#include "frame/wardrobe.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class DressFigure;

class WardrobeRack : public Component {
public:
    THIMBLE_TYPE(WardrobeRack)
    void fields(Fields& f) override {
        f("figures", figures);
        f("hangers", hangers);
        f("page", page);
        f("slots", slots);
        f("model", model);
        f("chosen", chosen);
        f("hangerScale", hangerScale, within(0.01, 2));
        f("slotScale", slotScale, within(0.01, 2));
        f("modelScale", modelScale, within(0.01, 2));
    }
    void methods(Methods& m) override {
        m("Open", &WardrobeRack::Open);
        m("Close", &WardrobeRack::Close);
        m("Show", &WardrobeRack::Show, [this] { return IntRange{0, int(slots.size()) - 1}; });  // a slot on the page
    }
    std::optional<FieldFault> validate() const override;
    void start() override;
    void update() override;

    void Open();          // bound to the rack
    void Close();         // bound to the page's close control
    void Show(int slot);  // bound to each slot: that dress goes on the form
    bool holdsBackKey() const;
    void refresh();       // reads the wardrobe again (after it was emptied, say) and hangs it anew
    const std::vector<KeptDress>& dresses() const { return dresses_; }

    std::vector<Template> figures;  // by road: the figure prefab each road's dress is drawn with
    std::vector<ObjRef> hangers;    // on the rack, newest first
    ObjRef page;                    // shade and panel, hidden while closed
    std::vector<ObjRef> slots;      // on the page (its controls draw in tree order), newest first
    ObjRef model;                   // on the page: where the form stands
    ObjRef chosen;                  // the ring round the slot on the form
    float hangerScale = 0.28f, slotScale = 0.24f, modelScale = 0.74f;

private:
    DressFigure* dressUp(SceneObject& at, const KeptDress& dress, float scale);

    std::vector<KeptDress> dresses_;  // newest first
    ObjRef onModel_;
    long long closedOnFrame_ = -1;
};

}  // namespace thimble
