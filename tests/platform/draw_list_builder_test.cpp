// The draw list is filled again in place each frame and its order reused while nothing
// changed: whatever is shown, hidden, reordered, moved into view or destroyed, even by an
// update in the middle of a frame, each frame draws what a list made afresh draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/particle_effect.h"
#include "platform/random_stream.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Names are kept in list order with repeats left in, so comparing two results catches a wrong
// order, a missing item and a doubled one. The ui flag splits the world's items from the canvas's,
// which share one list.
std::vector<std::string> namesOf(const DrawList& list, bool ui) {
    std::vector<std::string> out;
    for (const DrawItem& d : list)
        if (d.ui == ui) out.push_back(d.object);
    return out;
}

// Compares item by item in draw order. The numbers must match exactly, with no tolerance, so the
// kept list has to reach its values by the same arithmetic as a fresh one. The size check guards
// the indexing below it, but it leaves this helper only: the calling test runs on after a
// mismatch.
void expectSameItems(const DrawList& kept, const DrawList& fresh) {
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i) + " of " + fresh[i].object);
        const DrawItem &a = kept[i], &b = fresh[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.image, b.image);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.center, b.center);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.tint, b.tint);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.wrapWidth, b.wrapWidth);
        EXPECT_EQ(a.bold, b.bold);
        EXPECT_EQ(a.ui, b.ui);
        EXPECT_EQ(a.layer, b.layer);
        EXPECT_EQ(a.object, b.object);
    }
}

// Runs a change in its update(), so it lands in the middle of a frame.
class MidFrame : public Component {
public:
    const char* typeName() const override { return "MidFrame"; }
    void update() override {
        // The change is taken out of the field before it is called, so it runs in one update only
        // and an unset field does nothing. The callable lives on as a temporary until the call
        // ends, so a change may set this field again while it runs.
        if (change) std::exchange(change, nullptr)();
    }
    std::function<void()> change;
};

// Adds one more sprite at each call, so an object can carry several; the random test below gives
// some objects two.
SpriteView& sprite(SceneObject& o, int order, const char* layer = "Default") {
    SpriteView& s = o.add<SpriteView>();
    s.sprite = "square.svg";
    s.setSize({1, 1});
    s.order = order;
    s.sortingLayer = layer;
    return s;
}

TEST(DrawListBuilder, EachFrameDrawsWhatAFreshListDrawsInTheRightOrder) {
    test::TestEngine t{test::fixtures() / "engine"};
    ASSERT_TRUE(t.load(0));
    Engine& e = t.engine();
    for (const char* path : {"Parent", "Box"}) t.find(path)->hide();  // only this test's sprites in the world
    SceneObject& a = e.createObject("A");
    SpriteView& sa = sprite(a, 2);
    // C is A's child and so comes before B in the hierarchy, though its sprite has the same order,
    // 1. That tie is what the first step checks.
    SceneObject& c = e.createObject("C", &a);
    c.setLocalPosition({0.5f, 0, 0});
    sprite(c, 1);
    SceneObject& b = e.createObject("B");
    SpriteView& sb = sprite(b, 1);
    MidFrame& mid = b.add<MidFrame>();
    SceneObject& d = e.createObject("D");
    // Order 0 is the lowest here, yet D is expected last: the sorting layer counts before the
    // order.
    SpriteView& sd = sprite(d, 0, "Mold");
    SceneObject& far = e.createObject("E");
    far.setLocalPosition({20, 0, 0});
    SpriteView& se = sprite(far, 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        // Names of the world's items in the order they are drawn.
        std::vector<std::string> world;
    };
    // The steps build on each other, so moving or removing one changes what the later ones expect.
    // By the sixth, B has order 0, C, D and E all have 1 and A has 2: the tie goes by hierarchy,
    // which gives B, C, D, E, A.
    const Step steps[] = {
        {"as made: the same order goes by hierarchy, Mold above, E out of view", [] {}, {"C", "B", "A", "D"}},
        {"B's order drops", [&] { sb.order = 0; }, {"B", "C", "A", "D"}},
        {"A hidden, and its child with it", [&] { a.hide(); }, {"B", "D"}},
        {"A shown again", [&] { a.show(); }, {"B", "C", "A", "D"}},
        {"E slides into view", [&] { far.setLocalPosition({0, 1, 0}); }, {"B", "C", "E", "A", "D"}},
        {"D leaves Mold for Default", [&] { sd.sortingLayer = "Default"; sd.order = 1; }, {"B", "C", "D", "E", "A"}},
        {"an update puts A first in the middle of the frame", [&] { mid.change = [&] { sa.order = -1; }; },
         {"A", "B", "C", "D", "E"}},
        {"E stops drawing", [&] { se.drawing = false; }, {"A", "B", "C", "D"}},
        {"a component given to D later starts and, in its first update, has E draw again",
         [&] { d.add<MidFrame>().change = [&] { se.drawing = true; }; }, {"A", "B", "C", "D", "E"}},
        {"the label's text goes, the control's item moves up",
         [&] { t.find("Canvas/Label")->get<UiText>()->text.clear(); }, {"A", "B", "C", "D", "E"}},
        {"C destroyed", [&] { e.destroy(c); }, {"A", "B", "D", "E"}},
        {"A moves out of view", [&] { a.setLocalPosition({-30, 0, 0}); }, {"B", "D", "E"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // For the steps that set a MidFrame change this only stores it; the frame on the next line
        // carries it out.
        s.change();
        t.frames(1);
        EXPECT_EQ(namesOf(e.lastFrame(), false), s.world);
        expectSameItems(e.lastFrame(), e.buildDrawList());
    }
    // Only the Show item is left on the canvas, since a label with no text adds nothing to the
    // list.
    EXPECT_EQ(namesOf(e.lastFrame(), true), (std::vector<std::string>{"Show"}));
}

// The kept list against one made from nothing, frame after frame, while random changes of
// every kind that reaches the list land on a scene of nested objects in and out of view:
// objects moved, turned, scaled and mirrored (a parent carrying its children), shown and
// hidden, made and destroyed; sprites switched, reordered, relayered, resized, repivoted,
// retinted and renamed, some in the middle of a frame; a particle effect streaming.
TEST(DrawListBuilder, AKeptListStaysWhatAFreshListDrawsThroughRandomChanges) {
    test::TestEngine t{test::fixtures() / "engine"};
    ASSERT_TRUE(t.load(0));
    Engine& e = t.engine();
    // Every choice below draws from this one stream, so adding or removing a draw shifts all the
    // later ones and plays a different run.
    RandomStream r(7, 1);
    // Reaches well past the view on both axes, so objects keep crossing in and out of the list.
    auto anywhere = [&] { return Vec3{r.uniform(-22, 22), r.uniform(-11, 11), 0}; };
    // References rather than plain pointers, because the changes below destroy objects while these
    // lists still name them.
    std::vector<ObjRef> objects;
    std::vector<CompRef<SpriteView>> sprites;
    auto make = [&](SceneObject* parent) {
        SceneObject& o = e.createObject("O" + std::to_string(objects.size()), parent);
        o.setLocalPosition(parent ? Vec3{r.uniform(-3, 3), r.uniform(-3, 3), 0} : anywhere());
        // The upper bound of range() is left out: an object gets 0, 1 or 2 sprites, with orders
        // from -2 to 2. So few orders among so many sprites make ties common, and the hierarchy
        // has to settle them.
        for (int n = r.range(0, 3); n > 0; --n) sprites.emplace_back(&sprite(o, r.range(-2, 3)));
        objects.push_back(ObjRef(o));
        return &o;
    };
    // 8 groups with 4 children each make 40 objects, and about one child in three gets a child of
    // its own.
    for (int group = 0; group < 8; ++group) {
        SceneObject* g = make(nullptr);
        for (int child = 0; child < 4; ++child)
            if (SceneObject* c = make(g); r.range(0, 3) == 0) make(c);
    }
    // Kept out of the objects list, so no random change can hide or destroy it. The references fx
    // and mid, which the changes use throughout, depend on that.
    SceneObject& sparks = e.createObject("Sparks");
    ParticleEffect& fx = sparks.add<ParticleEffect>();
    fx.rate = 40;
    fx.duration = 60;
    fx.speed = {2, 9};
    MidFrame& mid = sparks.add<MidFrame>();
    t.frames(1);
    fx.Play();

    auto anyObject = [&]() -> SceneObject* {  // nullptr at times: one already gone
        // Entries are never removed, so the index is always in range and a destroyed object shows
        // up as a null that the caller must check.
        return objects[size_t(r.range(0, int(objects.size())))].get();
    };
    auto anySprite = [&]() -> SpriteView* {
        // Drops sprites that are gone and those whose object is marked destroyed but can still be
        // reached. It must come before the pick, which needs a list that is not empty.
        std::erase_if(sprites, [](const CompRef<SpriteView>& s) { return !s || s->object().destroyed(); });
        return sprites.empty() ? nullptr : sprites[size_t(r.range(0, int(sprites.size())))].get();
    };
    // Each change checks for null itself, as its target may be gone. Sizes go up to 30 wide, so a
    // sprite centred out of view can still reach into it, and negative scales mirror. An empty
    // sprite name comes up about once in six picks. A rename matters because each draw item
    // carries its object's name.
    const std::vector<std::function<void()>> changes = {
        [&] { if (SceneObject* o = anyObject()) o->setLocalPosition(anywhere()); },
        [&] { if (SceneObject* o = anyObject()) o->setLocalRotation({0, 0, r.uniform(-180, 180)}); },
        [&] { if (SceneObject* o = anyObject()) o->setLocalScale({r.uniform(-3, 3), r.uniform(-3, 3), 1}); },
        [&] { if (SceneObject* o = anyObject()) o->SetActive(!o->activeSelf()); },
        [&] { if (SpriteView* s = anySprite()) s->enabled = !s->enabled; },
        [&] { if (SpriteView* s = anySprite()) s->drawing = !s->drawing; },
        [&] { if (SpriteView* s = anySprite()) s->order = r.range(-2, 3); },
        [&] { if (SpriteView* s = anySprite()) s->sortingLayer = r.range(0, 2) ? "Default" : "Mold"; },
        [&] { if (SpriteView* s = anySprite()) s->sprite = r.range(0, 3) ? "square.svg" : r.range(0, 2) ? "pill.svg" : ""; },
        [&] { if (SpriteView* s = anySprite()) s->setSize({r.uniform(0, 30), r.uniform(0, 3)}); },
        [&] { if (SpriteView* s = anySprite()) s->setPivot({r.uniform(0, 1), r.uniform(0, 1)}); },
        [&] { if (SpriteView* s = anySprite()) s->tint = {r.uniform(0, 1), 1, 1, r.uniform(0, 1)}; },
        [&] { if (SceneObject* o = anyObject()) o->setName("R" + std::to_string(r.range(0, 100))); },
        [&] { if (SceneObject* o = anyObject()) e.destroy(*o); },
        [&] { make(r.range(0, 2) ? anyObject() : nullptr); },
        [&] { fx.enabled = !fx.enabled; },
        [&] { sparks.setLocalPosition({r.uniform(-12, 12), r.uniform(-6, 6), 0}); },
    };
    for (int frame = 0; frame < 600; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Makes 0 to 3 changes. Some frames get none, which tests reusing the kept order as well
        // as rebuilding it.
        for (int n = r.range(0, 4); n > 0; --n) changes[size_t(r.range(0, int(changes.size())))]();
        if (r.range(0, 4) == 0) {  // one more in the middle of the frame, after the steps began
            size_t which = size_t(r.range(0, int(changes.size())));
            // The index is captured by value because it is gone by the time the frame runs the
            // change. The change draws its own random values only then, in the middle of the
            // update.
            mid.change = [&, which] { changes[which](); };
        }
        t.frames(1);
        // Comparing the names first shows a wrong order as two readable lists, before the item by
        // item check.
        EXPECT_EQ(namesOf(e.lastFrame(), false), namesOf(e.buildDrawList(), false));
        expectSameItems(e.lastFrame(), e.buildDrawList());
        // Stops at the first frame that differs, so the report names the change that broke the
        // list and not hundreds of frames after it.
        if (HasFailure()) return;
    }
}

struct ViewCase {
    const char* what;
    Vec3 at;
    Vec2 size;
    float rotation;
    Vec3 scale;
    bool drawn;
};

// Only what lies wholly outside the widest view the camera can show (21:9, or 4:3 at its
// tallest) is left out, whatever its size, turn or mirroring.
TEST(DrawListBuilder, LeavesOutOnlyWhatCannotShow) {
    // The edges decide each case. A unit box at x 9.3 starts at 8.8 and is drawn; at x 10 it
    // starts at 9.5 and is not. The bar at 11.5 is 6 long and reaches in to 8.5. The turned bar at
    // y 6.5 reaches down to 4.0, where unturned it would stop at 6.4, so the test fails if the
    // rotation is ignored.
    const ViewCase cases[] = {
        {"in the middle", {0, 0, 0}, {1, 1}, 0, {1, 1, 1}, true},
        {"in the bled area of a 21:9 screen", {8.5f, 0, 0}, {1, 1}, 0, {1, 1, 1}, true},
        {"a corner just over the right edge of a 21:9 screen", {9.3f, 0, 0}, {1, 1}, 0, {1, 1, 1}, true},
        {"above the play area, seen on a 4:3 screen", {0, 4.4f, 0}, {1, 0.5f}, 0, {1, 1, 1}, true},
        {"a long bar reaching in from the right", {11.5f, 0, 0}, {6, 0.2f}, 0, {1, 1, 1}, true},
        {"a bar turned to reach down from above", {0, 6.5f, 0}, {5, 0.2f}, 90, {1, 1, 1}, true},
        {"mirrored and scaled up past the left edge", {-11, -3, 0}, {1, 1}, 0, {-6, 6, 1}, true},
        {"far to the right", {20, 0, 0}, {1, 1}, 0, {1, 1, 1}, false},
        {"just past the right edge of a 21:9 screen", {10, 0, 0}, {1, 1}, 0, {1, 1, 1}, false},
        {"well below", {0, -6, 0}, {2, 1}, 0, {1, 1, 1}, false},
        {"beyond a corner", {10, 5.5f, 0}, {1, 1}, 45, {1, 1, 1}, false},
    };
    for (const ViewCase& v : cases) {
        SCOPED_TRACE(v.what);
        // A new engine for each case, with no scene loaded, so the only world item there can be is
        // Thing and the count below is 1 or 0.
        test::TestEngine t;
        SceneObject& o = t.engine().createObject("Thing");
        o.setLocalPosition(v.at);
        o.setLocalRotation({0, 0, v.rotation});
        o.setLocalScale(v.scale);
        SpriteView& s = o.add<SpriteView>();
        s.sprite = "bar.svg";
        s.setSize(v.size);
        t.frames(1);
        EXPECT_EQ(namesOf(t.engine().lastFrame(), false).size(), v.drawn ? 1u : 0u);
    }
}

}  // namespace
}  // namespace thimble
