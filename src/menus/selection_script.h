#pragma once
// The dress catalogue: the child opens it, picks one saree or maxi, and goes on.
// The pick sets the road through the activities and the two colours of the dress.
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/methods.h"
#include "platform/registry.h"

namespace thimble {

class SelectionScript : public Component {
public:
    THIMBLE_TYPE(SelectionScript)
    void fields(Fields& f) override {
        f("Items", Items);
        f("next_Btn", next_Btn);
    }
    void methods(Methods& m) override {
        m("DressCatalog", &SelectionScript::DressCatalog);
        m("Saree", &SelectionScript::Saree, [this] { return dressesOn(kSaree); });
        m("Maxi", &SelectionScript::Maxi, [this] { return dressesOn(kMaxi); });
        m("SceneLoad", &SelectionScript::SceneLoad, sceneNumbers());
    }

    void DressCatalog();
    void Saree(int id);
    void Maxi(int id);
    void SceneLoad(int scene);

    // 0, 1: the two catalogue parts; 2, 3: the maxi and saree shelves of dress
    // controls; 4, 5: the saree and maxi previews.
    std::vector<ObjRef> Items;
    ObjRef next_Btn;

private:
    // How a pick of one kind of dress plays out; the two kinds differ only in these.
    struct Kind {
        int road;            // GameController::mapScene_Id
        int hiddenPart;      // the catalogue part that gives way to the preview
        int preview;
        int shelf;           // whose controls lock once the pick is made
        int lockedDresses[2];  // dresses of the shelf with a control of their own (child 2)
    };
    static constexpr Kind kSaree{1, 0, 4, 3, {2, 3}};
    static constexpr Kind kMaxi{0, 1, 5, 2, {2, 4}};
    void pick(const Kind& kind);
    IntRange dressesOn(const Kind& kind) const;  // the dress numbers of the kind's shelf
    SceneObject* item(int index) const;
};

}  // namespace thimble
