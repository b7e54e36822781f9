/*
 * Reads one JSON object, a component's or a record's, into typed values. A component's fields are
 * visited by name; field(), ref(), record() and records() all go through take(), which marks the
 * key as read and notes the place for later faults. An absent key leaves the value as it stood, so
 * defaults are the component's own. References are queued in the shared FileBuild and resolved
 * elsewhere. refuseUnknown() compares the keys with those marked, so it has to come after the
 * whole visit.
 */
#include "platform/scene_fields.h"

#include "platform/texts.h"

namespace thimble {

using nlohmann::json;

// The JSON and the object's path are held by reference and must outlive this reader; the prefix is
// its own.
JsonFields::JsonFields(FileBuild& file, const json& j, const std::string& object, std::string prefix)
    : file_(file), j_(j), object_(object), prefix_(std::move(prefix)) {}

// The name is marked even when the key is absent, which does no harm: refuseUnknown() walks the
// keys that are there. The pointer leads into j_.
const json* JsonFields::take(const char* n) {
    used_.insert(n);
    auto it = j_.find(n);
    if (it == j_.end()) return nullptr;
    file_.placeObject = object_;
    file_.placeField = prefix_ + n;
    return &*it;
}

template <class T, class F>
void JsonFields::list(const char* n, std::vector<T>& v, F each) {
    // An absent key keeps the default list, while an empty list in the file clears it. Items share
    // the list's place, so a fault names the field without an index.
    const json* x = take(n);
    if (!x) return;
    Where w = at(n);
    if (!x->is_array()) w.wrongType("a list", *x);
    v.clear();
    v.reserve(x->size());
    for (const json& e : *x) v.push_back(each(e, w));
}

void JsonFields::field(const char* n, bool& v, const Rule&) { if (auto* x = take(n)) v = readBool(*x, at(n)); }
void JsonFields::field(const char* n, int& v, const Rule& r) { if (auto* x = take(n)) v = readInt(*x, at(n), r); }
void JsonFields::field(const char* n, float& v, const Rule& r) { if (auto* x = take(n)) v = readFloat(*x, at(n), r); }
void JsonFields::field(const char* n, std::string& v, const Rule& r) {
    const json* x = take(n);
    if (!x) return;
    v = readString(*x, at(n), r, file_.assets());
    // An empty key passes, as it stands for no text at all.
    if (r.names == Asset::Text && !v.empty() && !file_.hasText(v))
        at(n).fail("no text \"" + v + "\" in texts/" + kBaseLanguage + ".json");
}
void JsonFields::field(const char* n, Vec2& v, const Rule& r) { if (auto* x = take(n)) v = readVec2(*x, at(n), r); }
void JsonFields::field(const char* n, Vec3& v, const Rule& r) { if (auto* x = take(n)) v = readVec3(*x, at(n), r); }
void JsonFields::field(const char* n, Rgba& v, const Rule&) { if (auto* x = take(n)) v = readColour(*x, at(n)); }
void JsonFields::field(const char* n, Template& v, const Rule&) {
    const json* x = take(n);
    if (!x) return;
    Where w = at(n);
    if (!x->is_string()) w.wrongType("a template name", *x);
    v = file_.templateNamed(x->get<std::string>(), w);
}
void JsonFields::field(const char* n, std::vector<int>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) { return readInt(e, w, r); });
}
void JsonFields::field(const char* n, std::vector<float>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) { return readFloat(e, w, r); });
}
void JsonFields::field(const char* n, std::vector<std::string>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) { return readString(e, w, r, file_.assets()); });
}
void JsonFields::field(const char* n, std::vector<Vec2>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) { return readVec2(e, w, r); });
}
void JsonFields::field(const char* n, std::vector<Vec3>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) { return readVec3(e, w, r); });
}
void JsonFields::field(const char* n, std::vector<Rgba>& v, const Rule&) {
    list(n, v, [&](const json& e, const Where& w) { return readColour(e, w); });
}
void JsonFields::field(const char* n, std::vector<Template>& v, const Rule&) {
    list(n, v, [&](const json& e, const Where& w) {
        if (!e.is_string()) w.wrongType("a template name", e);
        return file_.templateNamed(e.get<std::string>(), w);
    });
}
void JsonFields::field(const char* n, std::vector<std::vector<float>>& v, const Rule& r) {
    list(n, v, [&](const json& e, const Where& w) {
        if (!e.is_array()) w.wrongType("a list of numbers", e);
        std::vector<float> numbers;
        for (const json& x : e) numbers.push_back(readFloat(x, w, r));
        return numbers;
    });
}

void JsonFields::ref(const char* n, RefSlot slot) {
    const json* x = take(n);
    if (!x) return;
    // null is allowed for a single reference; the items of a list are checked when they are
    // resolved.
    if (slot.list ? !x->is_array() : !(x->is_string() || x->is_null()))
        at(n).wrongType(slot.list ? "a list of object paths" : "an object path", *x);
    // Holds a copy of the JSON value, and the full field name for a later fault: prefix
    // "clips[0]." and name "target" give "clips[0].target".
    file_.refs.push_back({std::move(slot), *x, object_, prefix_ + n});
}

void JsonFields::record(const char* n, const std::function<void(Fields&)>& visit) {
    if (auto* x = take(n)) nested(prefix_ + n + ".", *x, visit);
}

void JsonFields::records(const char* n, RecordListSlot slot) {
    const json* x = take(n);
    if (!x) return;
    if (!x->is_array()) at(n).wrongType("a list", *x);
    // Sized before the visits, since slot.visit(i, f) fills the record at i.
    slot.resize(x->size());
    for (size_t i = 0; i < x->size(); ++i)
        nested(prefix_ + n + "[" + std::to_string(i) + "].", (*x)[i], [&](Fields& f) { slot.visit(i, f); });
}

void JsonFields::invalid(const char* n, const std::string& why) { at(n).fail(why); }

void JsonFields::refuseUnknown(const std::string& owner) const {
    for (auto& [k, v] : j_.items())
        if (!used_.count(k)) throw LoadFault{object_, prefix_ + k, "unknown field of " + owner};
}

// A record's own fields, read by the same rules; its references resolve with the file's.
void JsonFields::nested(const std::string& prefix, const json& x, const std::function<void(Fields&)>& visit) {
    if (!x.is_object()) {
        // Drops the closing dot, so "clips[0]." is reported as "clips[0]". Both callers end the
        // prefix with a dot, so there is one to drop.
        Where w{object_, prefix.substr(0, prefix.size() - 1)};
        w.wrongType("a record {...}", x);
    }
    // The inner reader has its own set of used keys, so a key read by the component does not
    // excuse the same key in the record.
    JsonFields inner(file_, x, object_, prefix);
    visit(inner);
    inner.refuseUnknown("the record");
}

}  // namespace thimble
