#pragma once
// Scene objects: a name, an own active flag, a transform relative to the parent,
// children in order, and attached components. Objects are owned by their parent
// (or by the engine for roots); everything else holds weak handles (ObjRef, CompRef)
// that read as none once the object has been destroyed at the end of a frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/affine.h"
#include "platform/math.h"

namespace thimble {

class SceneObject;
class Component;
class SpriteView;
class Fields;
class Methods;

// A weak handle to a scene object.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(SceneObject* obj);
    ObjRef(SceneObject& obj) : ObjRef(&obj) {}
    SceneObject* get() const;  // the object, or nullptr once it is gone
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.get() == b.get(); }
private:
    std::weak_ptr<SceneObject> obj_;
};

// A weak handle to a component of a scene object.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(std::nullptr_t) {}
    CompRef(T* comp);
    T* get() const { return owner_ ? comp_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* object() const { return owner_.get(); }
private:
    ObjRef owner_;
    T* comp_ = nullptr;
};

// A fault in what a component was given, found once its file is read: the field and what is wrong.
struct FieldFault {
    std::string field, message;
};

// Base of every component. The loader calls validate() once the file's fields are read
// and its references resolved; a fault rejects the file. The engine calls awake() once
// the object's scene or template is loaded, start() before the first update() of an active object, and
// update() once per frame while the object is active in the hierarchy and enabled.
// A component without an update() of its own is called once and then no more.
class Component {
public:
    virtual ~Component() = default;
    virtual const char* typeName() const = 0;
    virtual void fields(Fields&) {}      // public fields, read from scene files
    virtual void methods(Methods&) {}    // operations a UI control can call
    virtual std::optional<FieldFault> validate() const { return std::nullopt; }  // what the fields must hold
    virtual void awake() {}
    virtual void start() {}
    virtual void update() { idle_ = true; }  // nothing to do each frame (overrides never call it)
    virtual void onContactBegin(Component& /*mine*/, Component& /*other HitBox*/) {}
    virtual void onPointerPressed() {}

    SceneObject& object() const { return *owner_; }
    bool attached() const { return owner_ != nullptr; }  // given to an object yet
    bool started() const { return started_; }
    bool updatesEachFrame() const { return !idle_; }  // false once the base update() ran
    bool enabled = true;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool started_ = false;
    bool idle_ = false;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string path() const;  // "Root/Child/Grandchild"

    // Own flag versus the flag as seen through the ancestors.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    bool inPlay() const {  // it and every ancestor shown and not destroyed: what the frame reaches
        for (const SceneObject* o = this; o; o = o->parent_)
            if (!o->active_ || o->destroyed_) return false;
        return true;
    }
    void SetActive(bool active) { active_ = active; }
    void show() { active_ = true; }
    void hide() { active_ = false; }

    SceneObject* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    SceneObject* child(int index) const;              // nullptr when out of range
    SceneObject* findChild(std::string_view path);  // "A/B" below this object
    const SceneObject* findChild(std::string_view path) const;
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // Moves this object under `parent` (nullptr is not allowed here; the engine owns roots).
    std::shared_ptr<SceneObject> addChild(std::shared_ptr<SceneObject> child);

    // Transform. Rotation is Euler degrees; the 2D drawing uses z, and x/y
    // rotations fold the sprite (180 degrees about y mirrors it).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; localChanged(); }
    Vec3 position() const {          // world position
        Vec2 p = parent_ ? parent_->worldTransform().apply(localPosition_.xy()) : localPosition_.xy();
        return {p.x, p.y, localPosition_.z};
    }
    void setPosition(Vec3 world);
    Vec3 localRotation() const { return localRotation_; }
    void setLocalRotation(Vec3 r) { localRotation_ = r; localChanged(); }
    Vec3 rotation() const {          // world Euler rotation
        worldTransform();
        return worldRotation_;
    }
    void setRotation(Vec3 world);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; localChanged(); }
    Vec2 worldScale() const {        // signed, including folds by x/y rotation
        worldTransform();
        return worldScale_;
    }
    Vec2 transformPoint(Vec2 local) const { return worldTransform().apply(local); }  // local point to world
    Vec2 inverseTransformPoint(Vec2 world) const;
    // Changes whenever the world transform may have changed since it was last read, so
    // whatever is worked out from it can be kept while this stays the same.
    unsigned worldVersion() const {
        worldTransform();
        return moves_;
    }

    // Components.
    template <class T, class... Args> T& add(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> c);
    template <class T> T* get() const;
    template <class T> T* getInChildren(bool includeHidden = true) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByType(std::string_view typeName) const;

    // Every SpriteView of this object and its descendants, hidden ones included.
    std::vector<SpriteView*> spritesInChildren() const;

    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }
    unsigned long long id() const { return id_; }

    // What keeps a picture of this object between frames (the draw list) watches it: from
    // then on the object is noted, once until the notes are taken, each time its world
    // transform goes out of date or placeChanged() says a picture of it changed its reach.
    void watch() { watched_ = true; }
    void placeChanged();
    static void takeNotes(std::vector<SceneObject*>& out);  // the objects noted since the last call

    // Counts changes to the shape of any object tree (an object or a component added, an
    // object removed), so whatever lists a tree's components knows when to list them again.
    static unsigned long long shapeVersion();
    static void reshaped();

private:
    friend class Engine;
    void localChanged();   // this object's own transform was set
    void worldChanged();   // the world transform of this object and everything below it moved
    const Affine& localTransform() const;
    const Affine& worldTransform() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    template <class Self> static Self* findBelow(Self* from, std::string_view path);  // both findChild forms
    // What every frame reads of every object comes first, to share as few cache lines as can be.
    SceneObject* parent_ = nullptr;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool watched_ = false, noted_ = false;
    // The transforms, worked out when first asked for after a change. An object whose world
    // transform is up to date has ancestors whose world transforms are up to date too.
    mutable bool localStale_ = true, worldStale_ = true;
    unsigned moves_ = 0;  // counts the times the world transform went out of date
    unsigned long long id_;
    mutable Affine world_;
    mutable Vec2 worldScale_;
    mutable Vec3 worldRotation_;
    Vec3 localPosition_{};
    Vec3 localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine local_;
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T>
CompRef<T>::CompRef(T* comp) : owner_(comp ? &comp->object() : nullptr), comp_(comp) {}

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren(bool includeHidden) const {
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_) {
        if (!includeHidden && !ch->activeSelf()) continue;
        if (auto* t = ch->getInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
}

}  // namespace thimble
