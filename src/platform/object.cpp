/*
 * Keeps the tree of scene objects and their cached transforms. A change of place only marks the
 * object and those below it out of date; refreshWorld() later rebuilds the figures from the local
 * transforms up the parent chain. Watched objects that move are also queued once each until
 * takeNotes() hands them over. Adding a child or a component raises a shared counter, by which a
 * reader can tell that the tree has a new shape.
 */
#include "platform/object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/sprite_view.h"

namespace thimble {

namespace {
std::atomic<unsigned long long> nextId{1};
std::atomic<unsigned long long> shapeChanges{0};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Never destroyed, so an object that outlives main()'s statics still finds it.
std::vector<SceneObject*>& notes() {
    static auto* noted = new std::vector<SceneObject*>;
    return *noted;
}
}  // namespace

ObjRef::ObjRef(SceneObject* obj) {
    // An object not yet held by a shared_ptr gives an empty reference, so one made inside its
    // constructor stays empty.
    if (obj) obj_ = obj->weak_from_this();
}

SceneObject* ObjRef::get() const {
    auto s = obj_.lock();
    return s.get();  // the owner keeps it alive; a destroyed object is released at the end of its frame
}

SceneObject::SceneObject(std::string name) : id_(nextId++), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // The queue holds raw pointers, so a queued object must leave it before it dies.
    if (noted_) std::erase(notes(), this);
}

void SceneObject::placeChanged() {
    if (!watched_ || noted_) return;
    noted_ = true;
    notes().push_back(this);
}

void SceneObject::takeNotes(std::vector<SceneObject*>& out) {
    out.clear();
    // Needs the clear() above, or the caller's old entries would land in the queue. Resetting
    // noted_ below lets each object be queued again.
    std::swap(out, notes());
    for (SceneObject* o : out) o->noted_ = false;
}

unsigned long long SceneObject::shapeVersion() { return shapeChanges.load(std::memory_order_relaxed); }
void SceneObject::reshaped() { shapeChanges.fetch_add(1, std::memory_order_relaxed); }

void SceneObject::localChanged() {
    // Set before worldChanged(), which returns early when the world figures are already stale; the
    // local ones must be marked even then.
    localStale_ = true;
    worldChanged();
}

// Stops at an object already out of date: everything below it is out of date too.
void SceneObject::worldChanged() {
    // Several moves with no refresh between them therefore add one to moves_, not one each.
    if (worldStale_) return;
    worldStale_ = true;
    ++moves_;
    placeChanged();
    for (auto& c : children_) c->worldChanged();
}

const Affine& SceneObject::localTransform() const {
    if (localStale_) {
        // Rotations about x and y fold the flat sprite onto the plane.
        Vec3 r = localRotation_, s = localScale_, p = localPosition_;
        // A turn of 60 degrees about y halves the width (cos 60 = 0.5), and one of 180 mirrors it.
        float sx = s.x * std::cos(r.y * kDegToRad), sy = s.y * std::cos(r.x * kDegToRad);
        float cz = std::cos(r.z * kDegToRad), sz = std::sin(r.z * kDegToRad);
        local_ = {cz * sx, sz * sx, -sz * sy, cz * sy, p.x, p.y};
        localStale_ = false;
    }
    return local_;
}

// Composed from the object upwards, in the same order as ever, so every figure comes out
// to the last bit as it did before the transforms were kept.
void SceneObject::refreshWorld() const {
    // The parent must be fresh before this object is. A fresh child under a stale parent would
    // miss the parent's next move, because worldChanged() stops at the stale parent.
    if (parent_) parent_->worldTransform();
    Affine m = localTransform();
    Vec3 r = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        m = p->localTransform().then(m);
        r = r + p->localRotation_;
    }
    world_ = m;
    worldRotation_ = {wrapDegrees(r.x), wrapDegrees(r.y), wrapDegrees(r.z)};
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // The axis lengths carry no sign, so any single mirroring is put on x: an unrotated scale of
    // (2, -3) reads as (-2, 3), while (-2, -3) reads as (2, 3).
    if (m.a * m.d - m.b * m.c < 0) sx = -sx;  // mirrored
    worldScale_ = {sx, sy};
    worldStale_ = false;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}


SceneObject* SceneObject::child(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[size_t(index)].get() : nullptr;
}

template <class Self>
Self* SceneObject::findBelow(Self* from, std::string_view path) {
    // An empty path gives the starting object. The first live child of a matching name is taken
    // with no turning back: if two are called "a" and only the second has a "b", "a/b" finds
    // nothing.
    Self* cur = from;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        Self* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == head && !c->destroyed_) { next = c.get(); break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

SceneObject* SceneObject::findChild(std::string_view path) { return findBelow(this, path); }
const SceneObject* SceneObject::findChild(std::string_view path) const { return findBelow(this, path); }

std::shared_ptr<SceneObject> SceneObject::addChild(std::shared_ptr<SceneObject> child) {
    child->parent_ = this;
    // Comes after parent_ is set, since figures cached without this parent no longer hold.
    child->worldChanged();
    children_.push_back(child);
    reshaped();
    return child;
}

void SceneObject::setPosition(Vec3 world) {
    // Only x and y pass through the parent; z is stored as given. Under an unrotated parent at
    // (10, 0) with scale 2, world (14, 6) becomes local (2, 3).
    Vec2 p = parent_ ? parent_->inverseTransformPoint(world.xy()) : world.xy();
    setLocalPosition({p.x, p.y, world.z});
}

void SceneObject::setRotation(Vec3 world) {
    Vec3 parentRot = parent_ ? parent_->rotation() : Vec3{};
    setLocalRotation(world - parentRot);
}

Vec2 SceneObject::inverseTransformPoint(Vec2 world) const {
    const Affine& m = worldTransform();
    float det = m.a * m.d - m.b * m.c;
    // The determinant is the area scale, so a uniform scale below about 0.0001 ends here, where
    // dividing would blow up.
    if (std::fabs(det) < 1e-8f) return {world.x - m.tx, world.y - m.ty};  // collapsed scale: keep offsets
    float x = world.x - m.tx, y = world.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
    reshaped();
    return *components_.back();
}

Component* SceneObject::componentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

std::vector<SpriteView*> SceneObject::spritesInChildren() const {
    std::vector<SpriteView*> out;
    // Own sprites come first, then each child's whole subtree in child order; inactive objects are
    // included.
    for (auto& c : components_)
        if (auto* s = dynamic_cast<SpriteView*>(c.get())) out.push_back(s);
    for (auto& ch : children_) {
        auto sub = ch->spritesInChildren();
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace thimble
