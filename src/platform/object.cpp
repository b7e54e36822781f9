#include "platform/object.h"

#include <atomic>
#include <cmath>

#include "platform/sprite_view.h"

namespace thimble {

namespace {
std::atomic<unsigned long long> nextId{1};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The local 2D affine transform of one object: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& local) const {  // this * local
        return {a * local.a + c * local.b, b * local.a + d * local.b,
                a * local.c + c * local.d, b * local.c + d * local.d,
                a * local.tx + c * local.ty + tx, b * local.tx + d * local.ty + ty};
    }
};

Affine localAffine(const SceneObject& o) {
    Vec3 r = o.localRotation(), s = o.localScale(), p = o.localPosition();
    // Rotations about x and y fold the flat sprite onto the plane.
    float sx = s.x * std::cos(r.y * kDegToRad), sy = s.y * std::cos(r.x * kDegToRad);
    float cz = std::cos(r.z * kDegToRad), sz = std::sin(r.z * kDegToRad);
    return {cz * sx, sz * sx, -sz * sy, cz * sy, p.x, p.y};
}

Affine worldAffine(const SceneObject& o) {
    Affine m = localAffine(o);
    for (const SceneObject* p = o.parent(); p; p = p->parent()) m = localAffine(*p).then(m);
    return m;
}
}  // namespace

ObjRef::ObjRef(SceneObject* obj) {
    if (obj) obj_ = obj->weak_from_this();
}

SceneObject* ObjRef::get() const {
    auto s = obj_.lock();
    return s.get();  // the owner keeps it alive; a destroyed object is released at the end of its frame
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), id_(nextId++) {}

SceneObject::~SceneObject() = default;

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

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == head && !c->destroyed_) { next = c.get(); break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::shared_ptr<SceneObject> SceneObject::addChild(std::shared_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(child);
    return child;
}

Vec3 SceneObject::position() const {
    Vec2 p = parent_ ? parent_->transformPoint(localPosition_.xy()) : localPosition_.xy();
    return {p.x, p.y, localPosition_.z};
}

void SceneObject::setPosition(Vec3 world) {
    Vec2 p = parent_ ? parent_->inverseTransformPoint(world.xy()) : world.xy();
    localPosition_ = {p.x, p.y, world.z};
}

Vec3 SceneObject::rotation() const {
    Vec3 r = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_) r = r + p->localRotation_;
    return {wrapDegrees(r.x), wrapDegrees(r.y), wrapDegrees(r.z)};
}

void SceneObject::setRotation(Vec3 world) {
    Vec3 parentRot = parent_ ? parent_->rotation() : Vec3{};
    localRotation_ = world - parentRot;
}

Vec2 SceneObject::worldScale() const {
    Affine m = worldAffine(*this);
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (m.a * m.d - m.b * m.c < 0) sx = -sx;  // mirrored
    return {sx, sy};
}

Vec2 SceneObject::transformPoint(Vec2 local) const { return worldAffine(*this).apply(local); }

Vec2 SceneObject::inverseTransformPoint(Vec2 world) const {
    Affine m = worldAffine(*this);
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-8f) return {world.x - m.tx, world.y - m.ty};  // collapsed scale: keep offsets
    float x = world.x - m.tx, y = world.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
    return *components_.back();
}

Component* SceneObject::componentByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

std::vector<SpriteView*> SceneObject::spritesInChildren() const {
    std::vector<SpriteView*> out;
    for (auto& c : components_)
        if (auto* s = dynamic_cast<SpriteView*>(c.get())) out.push_back(s);
    for (auto& ch : children_) {
        auto sub = ch->spritesInChildren();
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace thimble
