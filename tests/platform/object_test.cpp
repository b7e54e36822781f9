// The object model: active flags, transforms, hit boxes, destroy, survival, templates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/hit_box.h"
#include "platform/sprite_view.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

class ObjectTest : public ::testing::Test {
protected:
    test::TestEngine t{test::fixtures() / "engine"};
    // A failed ASSERT in SetUp makes googletest skip the test body, so the bodies may use scene
    // 0's objects without checking each lookup.
    void SetUp() override { ASSERT_TRUE(t.load(0)); }
};

// Hiding changes only the parent's own flag; the kid's activeInHierarchy depends on the objects
// above it as well. That is why showing the parent again brings the kid back without touching it.
TEST_F(ObjectTest, HidingAParentKeepsTheChildrensOwnFlags) {
    SceneObject* parent = t.find("Parent");
    SceneObject& kid = t.engine().createObject("Kid", parent);
    parent->hide();
    EXPECT_TRUE(kid.activeSelf());
    EXPECT_FALSE(kid.activeInHierarchy());
    parent->show();
    EXPECT_TRUE(kid.activeInHierarchy());
}

TEST_F(ObjectTest, ChildFollowsParentTransform) {
    SceneObject* box = t.find("Box");  // at (2, 1), rotated 30, scaled (2, 1)
    SceneObject& kid = t.engine().createObject("Kid", box);
    kid.setLocalPosition({1, 0, 0});
    Vec3 p = kid.position();
    // The kid's local (1, 0) is scaled to (2, 0), turned by 30 degrees, 0.5235988 radians, then
    // added to (2, 1): about (3.732, 2).
    EXPECT_NEAR(p.x, 2 + 2 * std::cos(0.5235988f), 1e-4);
    EXPECT_NEAR(p.y, 1 + 2 * std::sin(0.5235988f), 1e-4);
    // Placing by world position has to go back through the box's scale and rotation to find the
    // local one. The kid has no turn of its own, so its world rotation stays the box's 30 degrees.
    kid.setPosition({0, 0, 0});
    EXPECT_TRUE(nearlyEqual(kid.position(), {0, 0, 0}));
    EXPECT_NEAR(kid.rotation().z, 30, 1e-4);
}

struct HitCase {
    Vec2 point;
    bool inside;
};

TEST_F(ObjectTest, HitBoxContainsItsEdges) {
    HitBox* hb = t.find("Parent")->get<HitBox>();  // unit box at (-2, 0)
    // The box spans x from -2.5 to -1.5 and y from -0.5 to 0.5. Two opposite corners count as
    // inside, and 0.01 past the right or top edge is outside.
    const HitCase cases[] = {{{-2, 0}, true}, {{-2.5f, 0.5f}, true}, {{-1.5f, -0.5f}, true},
                             {{-1.49f, 0}, false}, {{-2, 0.51f}, false}};
    for (auto c : cases) EXPECT_EQ(hb->contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST_F(ObjectTest, DisabledOrHiddenHitBoxContainsNothingAndIntersectsNothing) {
    HitBox* a = t.find("Parent")->get<HitBox>();
    SceneObject& other = t.engine().createObject("Other");
    other.setPosition({-1, 0.5f, 0});  // touches a's corner
    HitBox& b = other.add<HitBox>();
    EXPECT_TRUE(a->intersects(b));
    a->enabled = false;
    EXPECT_FALSE(a->contains({-2, 0}));
    EXPECT_FALSE(a->intersects(b));
    // Enabled again, so that only hiding the object can explain the next false.
    a->enabled = true;
    t.find("Parent")->hide();
    EXPECT_FALSE(a->contains({-2, 0}));
    // Asked from the visible box this time: the hidden one has to be refused as the argument too.
    EXPECT_FALSE(b.intersects(*a));
}

TEST_F(ObjectTest, DestroyedObjectIsGoneAtTheEndOfTheFrame) {
    // References, unlike raw pointers, can be tested after the object is gone; the child's shows
    // that destroying a parent takes its children along.
    ObjRef parent(t.find("Parent"));
    ObjRef child(t.find("Parent/Child"));
    t.engine().destroy(*parent);
    EXPECT_TRUE(parent);  // still there for the rest of this frame
    t.frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(t.find("Parent"), nullptr);
}

TEST_F(ObjectTest, SurvivingObjectsStayAcrossSceneChanges) {
    SceneObject& keeper = t.engine().createObject("Keeper");
    t.engine().dontDestroyOnLoad(keeper);
    ObjRef box(t.find("Box"));
    t.engine().requestScene(1);
    t.frames(1);
    EXPECT_EQ(t.engine().activeScene(), 1);
    EXPECT_NE(t.find("Keeper"), nullptr);
    EXPECT_NE(t.find("Other"), nullptr);
    EXPECT_FALSE(box);
}

TEST_F(ObjectTest, TemplateCopiesAreNamedClone) {
    Template bun = t.engine().loadTemplate("Spool");
    ASSERT_TRUE(bun);
    SceneObject* a = t.engine().instantiate(bun);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Spool(Clone)");
    EXPECT_NE(a->findChild("Thread"), nullptr);
    // A name with no prefab gives a template whose data is null, and the log's last line names the
    // file that was sought.
    EXPECT_EQ(t.engine().loadTemplate("Missing").data, nullptr);
    EXPECT_TRUE(t.engine().log().lines().back().text.find("Missing.json") != std::string::npos);
}

// An object keeps its world transform between changes; a copy of its chain made afresh
// from the same local values must give the same figures to the last bit after each change.
struct Chain {
    SceneObject *grand, *parent, *kid;
};

// The line from the root down to `leaf`, copied afresh: the copy of `leaf` comes last.
std::vector<std::shared_ptr<SceneObject>> copyOf(const SceneObject& leaf) {
    std::vector<const SceneObject*> line;
    // Walks upward but inserts at the front, so the root comes first and each copy finds its
    // parent already made.
    for (const SceneObject* o = &leaf; o; o = o->parent()) line.insert(line.begin(), o);
    std::vector<std::shared_ptr<SceneObject>> out;
    for (const SceneObject* o : line) {
        // Only local values are copied, so the world figures have to be worked out anew. The
        // returned list owns every level and must be kept while the leaf is read.
        auto c = std::make_shared<SceneObject>(o->name());
        c->setLocalPosition(o->localPosition());
        c->setLocalRotation(o->localRotation());
        c->setLocalScale(o->localScale());
        if (!out.empty()) out.back()->addChild(c);
        out.push_back(c);
    }
    return out;
}

void expectSameWorld(const SceneObject& kept, const SceneObject& fresh) {
    EXPECT_EQ(kept.position(), fresh.position());
    EXPECT_EQ(kept.rotation(), fresh.rotation());
    EXPECT_EQ(kept.worldScale(), fresh.worldScale());
    EXPECT_EQ(kept.transformPoint({0.3f, -0.7f}), fresh.transformPoint({0.3f, -0.7f}));
    EXPECT_EQ(kept.inverseTransformPoint({1.1f, 0.4f}), fresh.inverseTransformPoint({1.1f, 0.4f}));
}

TEST_F(ObjectTest, AKeptWorldTransformFollowsEveryChangeAboveAndAtTheObject) {
    struct Change {
        const char* what;
        std::function<void(Engine&, Chain&)> apply;
    };
    // The changes run in this order on one chain, each starting from what the last one left; the
    // final one needs the parent already lifted out.
    const Change changes[] = {
        {"the grandparent moves", [](Engine&, Chain& c) { c.grand->setLocalPosition({1.5f, -0.25f, 0}); }},
        {"the parent turns", [](Engine&, Chain& c) { c.parent->setLocalRotation({0, 0, 37}); }},
        {"the grandparent is scaled and folded about y",
         [](Engine&, Chain& c) { c.grand->setLocalScale({1.5f, 0.5f, 1}); c.grand->setLocalRotation({0, 180, 10}); }},
        {"the kid is placed by world position", [](Engine&, Chain& c) { c.kid->setPosition({-2, 1.25f, 0}); }},
        {"the kid is turned by world rotation", [](Engine&, Chain& c) { c.kid->setRotation({0, 0, -75}); }},
        {"the parent moves by world position", [](Engine&, Chain& c) { c.parent->setPosition({0.5f, 0.5f, 0}); }},
        {"a tween moves the grandparent", [](Engine& e, Chain& c) {
             e.tweens().move(*c.grand, {3, 2, 0}, 0.1f).linear();
             // Half of the 0.1 s tween: the grandparent goes from (1.5, -0.25) to midway, (2.25,
             // 0.875), and the kid has to follow.
             e.tweens().step(0.05f);
         }},
        {"the parent is lifted out to survive scene changes", [](Engine& e, Chain& c) { e.dontDestroyOnLoad(*c.parent); }},
        {"the parent moves once it is a root", [](Engine&, Chain& c) { c.parent->setLocalPosition({-1, -1, 0}); }},
    };
    Engine& e = t.engine();
    SceneObject& grand = e.createObject("Grand");
    grand.setLocalPosition({2, 1, 0});
    grand.setLocalRotation({0, 0, 30});
    SceneObject& parent = e.createObject("Parent", &grand);
    parent.setLocalPosition({1, 0.5f, 0});
    parent.setLocalScale({2, 1, 1});
    SceneObject& kid = e.createObject("Kid", &parent);
    kid.setLocalPosition({0.5f, -1, 0});
    kid.setLocalRotation({0, 0, 15});
    Chain chain{&grand, &parent, &kid};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        (void)kid.rotation();  // every level up to date before the change
        c.apply(e, chain);
        auto fresh = copyOf(kid);
        expectSameWorld(kid, *fresh.back());
        // Counted from the end because the line shortens: with three levels this is index 1, and
        // once the parent is a root, index 0.
        expectSameWorld(parent, *fresh[fresh.size() - 2]);
    }
    // A loose object read where it stood, then put under a turned parent, turns with it.
    auto stray = std::make_shared<SceneObject>("Stray");
    stray->setLocalPosition({1, 0, 0});
    (void)stray->rotation();
    grand.addChild(stray);
    expectSameWorld(*stray, *copyOf(*stray).back());
}

TEST_F(ObjectTest, FindsFirstActiveCarrierAndListsHiddenSprites) {
    t.find("Parent")->hide();
    // Parent carries a HitBox too, but is hidden, so the search passes over it and gives Box.
    HitBox* first = t.engine().findObjectOfType<HitBox>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "Box");
    EXPECT_EQ(t.find("Parent")->spritesInChildren().size(), 2u);  // the hidden child's too
}

}  // namespace
}  // namespace thimble
