#pragma once
// The last scene of each road (8 maxi, 11 saree): the finished dress on the dress form,
// restyled by category. Category controls open option pages; each option recolours a
// part, swaps a part's picture or, in the saree scene, swaps the skirt for a saree.
// No touch cycle and no per-frame work: everything runs at scene start and in handlers.
#include <vector>

#include "activities/celebration.h"
#include "frame/dress_figure.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class Decoration : public Component {
public:
    THIMBLE_TYPE(Decoration)
    void fields(Fields& f) override {
        f("content", content);
        f("buttons", buttons);
        f("body", body);
        f("skirt", skirt);
        f("saree", saree);
        f("items", items);
        f("figure", figure);
        f("celebration", celebration);
    }
    void methods(Methods& m) override {
        m("SeletButtons", &Decoration::SeletButtons, [this] { return pages(); });
        m("Bodies", &Decoration::Bodies, praises);
        m("Saree", &Decoration::Saree, praises);
        m("SceneLoad", &Decoration::SceneLoad, sceneNumbers());
    }
    void start() override;

    void SeletButtons(int id);  // opens the option page of category id
    void Bodies(int id);        // a colour ("Body") or pattern option; id picks the praise
    void Saree(int id);         // a saree ("Saree") or other option of the saree scene
    // Leaves through the loading screen; 1 is the main menu. A finished dress (an option
    // was chosen) is kept in the wardrobe first, and its celebration plays before leaving.
    void SceneLoad(int scene);

    ObjRef content;               // child k is the option page of category k
    std::vector<ObjRef> buttons;  // 0 and 1 appear once an option has been pressed
    ObjRef body;
    ObjRef skirt;                 // in the saree scene its children are parts of the dress
    ObjRef saree;                 // children 0 and 1 are its two parts
    std::vector<ObjRef> items;    // the restylable parts, by category
    CompRef<DressFigure> figure;  // the dress as a whole, to keep it
    CompRef<Celebration> celebration;

private:
    IntRange pages() const;     // the category numbers: one page of options each
    static IntRange praises();  // the praise clips an option's id may pick
    void showAfterChoice();
    void previewColour(Rgba colour);
    SceneObject* item(int index) const;

    int sprite_Id = 0;            // the open category
    bool chosen_ = false;         // an option was chosen: the dress is finished
};

}  // namespace thimble
