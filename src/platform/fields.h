#pragma once
// Reflection of a component's public fields, so scene files can set them by name.
// A component lists its fields once in fields(Fields&); the scene loader is one visitor.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.h"
#include "platform/object.h"

namespace thimble {

// An authored object tree that can be copied into the scene (copies are named "<name>(Clone)").
struct Template {
    std::string name;
    std::shared_ptr<const nlohmann::json> data;
    std::string sourceFile;
    explicit operator bool() const { return data != nullptr; }
};

// A slot that receives scene objects by path: one reference, or a list of them.
struct RefSlot {
    bool list = false;
    std::function<void(size_t)> resize;                       // lists only
    std::function<bool(size_t, SceneObject*)> assign;         // false: wrong kind of object
    const char* wantedComponent = nullptr;                    // for error messages
};

// A file (or a text's key in assets/texts) that a string field names; the loader checks at
// load that it exists ("" names none).
enum class Asset { None, Sprite, Sound, Text };

// What an authored value must be beyond its type. Every number must also be finite and fit
// its field's type; a rule narrows numbers (each entry of a list, each part of a vector) to
// [min, max], or says what file a string names.
struct Rule {
    double min = std::numeric_limits<double>::lowest(), max = std::numeric_limits<double>::max();
    Asset names = Asset::None;
    Rule() = default;
    Rule(Asset a) : names(a) {}  // f("sprite", sprite, Asset::Sprite)
};
inline Rule within(double min, double max) {
    Rule r;
    r.min = min;
    r.max = max;
    return r;
}
inline Rule atLeast(double min) { return within(min, std::numeric_limits<double>::max()); }

class Fields;

// A plain record of fields inside a component (a struct with its own fields(Fields&)).
template <class R>
concept FieldRecord = requires(R r, Fields& f) { r.fields(f); };

// A list of records: the loader sizes it first, then visits each element's fields.
struct RecordListSlot {
    std::function<void(size_t)> resize;
    std::function<void(size_t, Fields&)> visit;
};

// A rule given for a type it cannot narrow (a flag, a colour, a template) has no effect.
class Fields {
public:
    virtual ~Fields() = default;
    virtual void field(const char* name, bool& v, const Rule& rule) = 0;
    virtual void field(const char* name, int& v, const Rule& rule) = 0;
    virtual void field(const char* name, float& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::string& v, const Rule& rule) = 0;
    virtual void field(const char* name, Vec2& v, const Rule& rule) = 0;
    virtual void field(const char* name, Vec3& v, const Rule& rule) = 0;
    virtual void field(const char* name, Rgba& v, const Rule& rule) = 0;
    virtual void field(const char* name, Template& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<int>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<float>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<std::string>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<Vec2>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<Vec3>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<Rgba>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<Template>& v, const Rule& rule) = 0;
    virtual void field(const char* name, std::vector<std::vector<float>>& v, const Rule& rule) = 0;  // [[t, x], ...]
    virtual void ref(const char* name, RefSlot slot) = 0;
    virtual void record(const char* name, const std::function<void(Fields&)>& visit) = 0;
    virtual void records(const char* name, RecordListSlot slot) = 0;
    // Reports a field whose value the component itself found wrong.
    virtual void invalid(const char* name, const std::string& why) = 0;

    template <class T>
        requires(!FieldRecord<T>)
    void operator()(const char* name, T& v, const Rule& rule = {}) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(v);
            field(name, i, rule);
            v = static_cast<T>(i);
        } else {
            field(name, v, rule);
        }
    }
    void operator()(const char* name, ObjRef& r) {
        ref(name, {false, nullptr, [&r](size_t, SceneObject* o) { r = ObjRef(o); return true; }, nullptr});
    }
    void operator()(const char* name, std::vector<ObjRef>& rs) {
        ref(name, {true, [&rs](size_t n) { rs.assign(n, ObjRef()); },
                   [&rs](size_t i, SceneObject* o) { rs[i] = ObjRef(o); return true; }, nullptr});
    }
    template <FieldRecord R>
    void operator()(const char* name, R& r) {
        record(name, [&r](Fields& f) { r.fields(f); });
    }
    template <FieldRecord R>
    void operator()(const char* name, std::vector<R>& rs) {
        records(name, {[&rs](size_t n) { rs.assign(n, R{}); }, [&rs](size_t i, Fields& f) { rs[i].fields(f); }});
    }
    template <class T>
    void operator()(const char* name, CompRef<T>& r) {
        ref(name, {false, nullptr, [&r](size_t, SceneObject* o) { return assignComp(r, o); }, T::kTypeName});
    }
    template <class T>
    void operator()(const char* name, std::vector<CompRef<T>>& rs) {
        ref(name, {true, [&rs](size_t n) { rs.assign(n, CompRef<T>()); },
                   [&rs](size_t i, SceneObject* o) { return assignComp(rs[i], o); }, T::kTypeName});
    }

private:
    template <class T>
    static bool assignComp(CompRef<T>& r, SceneObject* o) {
        if (!o) { r = CompRef<T>(); return true; }
        T* t = o->get<T>();
        if (!t) return false;
        r = CompRef<T>(t);
        return true;
    }
};

}  // namespace thimble
