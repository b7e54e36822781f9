#include "platform/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

using nlohmann::json;

namespace {

// Thrown inside the loader only; turned into the one error line of the file.
struct LoadFault {
    std::string object, field, message;
};

bool readJsonFile(const std::filesystem::path& file, json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) { error = file.string() + ": cannot be opened"; return false; }
    try {
        out = json::parse(in);
    } catch (const json::parse_error& e) {
        error = file.string() + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return true;
}

std::string typeOf(const json& j) { return j.type_name(); }

float number(const json& j, const std::string& path, const char* field) {
    if (!j.is_number()) throw LoadFault{path, field, "expected a number, found " + typeOf(j)};
    return j.get<float>();
}

Vec2 vec2(const json& j, const std::string& path, const char* field) {
    if (j.is_number()) { float v = j.get<float>(); return {v, v}; }
    if (!j.is_array() || j.size() != 2) throw LoadFault{path, field, "expected [x, y]"};
    return {number(j[0], path, field), number(j[1], path, field)};
}

Vec3 vec3(const json& j, const std::string& path, const char* field) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw LoadFault{path, field, "expected [x, y] or [x, y, z]"};
    return {number(j[0], path, field), number(j[1], path, field), j.size() == 3 ? number(j[2], path, field) : 0.0f};
}

Rgba colour(const json& j, const std::string& path, const char* field) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) throw LoadFault{path, field, "expected a colour like \"#FF6F61\" or \"#FF6F61CC\""};
        unsigned rgb = unsigned(std::stoul(s.substr(1, 6), nullptr, 16));
        unsigned a = s.size() == 9 ? unsigned(std::stoul(s.substr(7, 2), nullptr, 16)) : 255u;
        return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, float(a) / 255};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw LoadFault{path, field, "expected a colour \"#RRGGBB\" or [r, g, b, a]"};
    return {number(j[0], path, field), number(j[1], path, field), number(j[2], path, field),
            j.size() == 4 ? number(j[3], path, field) : 1.0f};
}

struct PendingRef {
    RefSlot slot;
    json value;
    std::string object, field;
    SceneObject* self;
};

struct PendingClick {
    UiButton* button;
    json value;
    std::string object;
};

// Builds one forest of objects from JSON; references are resolved once it is complete.
class Builder {
public:
    Builder(Engine& engine, const std::filesystem::path& assets, std::string file, const json* templates)
        : engine_(engine), assets_(assets), file_(std::move(file)), templates_(templates) {}

    std::shared_ptr<SceneObject> build(const json& j, SceneObject* parent);
    void resolve(const std::vector<std::shared_ptr<SceneObject>>& roots);
    void validate() const;  // each component's own check of what it was given
    Template templateNamed(const std::string& name, const std::string& path, const char* field);

private:
    void buildComponent(const json& cj, SceneObject& obj);
    SceneObject* lookup(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& path) const;
    void bindClicks(const PendingClick& pc, const std::vector<std::shared_ptr<SceneObject>>& roots);

    Engine& engine_;
    const std::filesystem::path& assets_;
    std::string file_;
    const json* templates_;
    std::vector<PendingRef> refs_;
    std::vector<PendingClick> clicks_;
    std::vector<std::pair<const Component*, std::string>> built_;  // with its object's path
    friend class JsonFields;
};

class JsonFields : public Fields {
public:
    JsonFields(Builder& b, const json& j, SceneObject& obj, std::string path)
        : b_(b), j_(j), obj_(obj), path_(std::move(path)) {}

    void field(const char* n, bool& v) override { if (auto* x = take(n)) { if (!x->is_boolean()) bad(n, "true or false", *x); v = x->get<bool>(); } }
    void field(const char* n, int& v) override {
        if (auto* x = take(n)) { if (!x->is_number_integer()) bad(n, "a whole number", *x); v = x->get<int>(); }
    }
    void field(const char* n, float& v) override { if (auto* x = take(n)) v = number(*x, path_, n); }
    void field(const char* n, std::string& v) override { if (auto* x = take(n)) { if (!x->is_string()) bad(n, "a string", *x); v = x->get<std::string>(); } }
    void field(const char* n, Vec2& v) override { if (auto* x = take(n)) v = vec2(*x, path_, n); }
    void field(const char* n, Vec3& v) override { if (auto* x = take(n)) v = vec3(*x, path_, n); }
    void field(const char* n, Rgba& v) override { if (auto* x = take(n)) v = colour(*x, path_, n); }
    void field(const char* n, Template& v) override {
        if (auto* x = take(n)) { if (!x->is_string()) bad(n, "a template name", *x); v = b_.templateNamed(x->get<std::string>(), path_, n); }
    }
    void field(const char* n, std::vector<int>& v) override { list(n, v, [&](const json& e) { if (!e.is_number_integer()) bad(n, "whole numbers", e); return e.get<int>(); }); }
    void field(const char* n, std::vector<float>& v) override { list(n, v, [&](const json& e) { return number(e, path_, n); }); }
    void field(const char* n, std::vector<std::string>& v) override { list(n, v, [&](const json& e) { if (!e.is_string()) bad(n, "strings", e); return e.get<std::string>(); }); }
    void field(const char* n, std::vector<Vec2>& v) override { list(n, v, [&](const json& e) { return vec2(e, path_, n); }); }
    void field(const char* n, std::vector<Vec3>& v) override { list(n, v, [&](const json& e) { return vec3(e, path_, n); }); }
    void field(const char* n, std::vector<Rgba>& v) override { list(n, v, [&](const json& e) { return colour(e, path_, n); }); }
    void field(const char* n, std::vector<Template>& v) override {
        list(n, v, [&](const json& e) { if (!e.is_string()) bad(n, "template names", e); return b_.templateNamed(e.get<std::string>(), path_, n); });
    }
    void field(const char* n, json& v) override { if (auto* x = take(n)) v = *x; }
    void ref(const char* n, RefSlot slot) override {
        auto* x = take(n);
        if (!x) return;
        if (slot.list ? !x->is_array() : !(x->is_string() || x->is_null()))
            bad(n, slot.list ? "a list of object paths" : "an object path", *x);
        b_.refs_.push_back({std::move(slot), *x, path_, n, &obj_});
    }
    void record(const char* n, const std::function<void(Fields&)>& visit) override {
        if (auto* x = take(n)) nested(n, *x, visit);
    }
    void records(const char* n, RecordListSlot slot) override {
        auto* x = take(n);
        if (!x) return;
        if (!x->is_array()) bad(n, "a list", *x);
        slot.resize(x->size());
        for (size_t i = 0; i < x->size(); ++i) nested(n, (*x)[i], [&](Fields& f) { slot.visit(i, f); });
    }
    void invalid(const char* n, const std::string& why) override { throw LoadFault{path_, n, why}; }

    void markUsed(const char* n) { used_.insert(n); }
    void checkAllUsed(const char* type) const {
        for (auto& [k, v] : j_.items())
            if (k != "type" && !used_.count(k)) throw LoadFault{path_, k, std::string("unknown field of ") + type};
    }

private:
    const json* take(const char* n) {
        used_.insert(n);
        auto it = j_.find(n);
        return it == j_.end() ? nullptr : &*it;
    }
    [[noreturn]] void bad(const char* n, const char* wanted, const json& got) {
        throw LoadFault{path_, n, std::string("expected ") + wanted + ", found " + typeOf(got)};
    }
    // A record's own fields, read by the same rules; its references resolve with the scene's.
    void nested(const char* n, const json& x, const std::function<void(Fields&)>& visit) {
        if (!x.is_object()) bad(n, "a record {...}", x);
        JsonFields inner(b_, x, obj_, path_);
        visit(inner);
        for (auto& [k, v] : x.items())
            if (!inner.used_.count(k)) throw LoadFault{path_, std::string(n) + "." + k, "unknown field of the record"};
    }
    template <class T, class F>
    void list(const char* n, std::vector<T>& v, F each) {
        auto* x = take(n);
        if (!x) return;
        if (!x->is_array()) bad(n, "a list", *x);
        v.clear();
        for (auto& e : *x) v.push_back(each(e));
    }

    Builder& b_;
    const json& j_;
    SceneObject& obj_;
    std::string path_;
    std::set<std::string> used_;
};

std::shared_ptr<SceneObject> Builder::build(const json& j, SceneObject* parent) {
    std::string parentPath = parent ? parent->path() : std::string();
    if (!j.is_object()) throw LoadFault{parentPath, "children", "each object must be a JSON object"};
    if (!j.contains("name") || !j["name"].is_string()) throw LoadFault{parentPath, "name", "every object needs a \"name\" string"};
    auto obj = std::make_shared<SceneObject>(j["name"].get<std::string>());
    if (parent) parent->addChild(obj);
    std::string path = obj->path();
    static const std::set<std::string> known{"name", "active", "position", "rotation", "scale", "components", "children"};
    for (auto& [k, v] : j.items())
        if (!known.count(k)) throw LoadFault{path, k, "unknown field of an object"};
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw LoadFault{path, "active", "expected true or false"};
        obj->SetActive(j["active"].get<bool>());
    }
    if (j.contains("position")) obj->setLocalPosition(vec3(j["position"], path, "position"));
    if (j.contains("rotation")) {
        const json& r = j["rotation"];
        obj->setLocalRotation(r.is_number() ? Vec3{0, 0, r.get<float>()} : vec3(r, path, "rotation"));
    }
    if (j.contains("scale")) {
        const json& s = j["scale"];
        if (s.is_number()) obj->setLocalScale({s.get<float>(), s.get<float>(), 1});
        else { Vec3 v = vec3(s, path, "scale"); obj->setLocalScale({v.x, v.y, s.size() == 3 ? v.z : 1.0f}); }
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) throw LoadFault{path, "components", "expected a list"};
        for (auto& cj : j["components"]) buildComponent(cj, *obj);
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw LoadFault{path, "children", "expected a list"};
        for (auto& ch : j["children"]) build(ch, obj.get());
    }
    return obj;
}

void Builder::buildComponent(const json& cj, SceneObject& obj) {
    std::string path = obj.path();
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw LoadFault{path, "components", "each component needs a \"type\""};
    std::string type = cj["type"].get<std::string>();
    auto comp = createComponent(type);
    if (!comp) throw LoadFault{path, "type", "unknown component \"" + type + "\""};
    Component& c = obj.addComponent(std::move(comp));
    built_.push_back({&c, path});
    JsonFields f(*this, cj, obj, path);
    c.fields(f);
    if (auto* b = dynamic_cast<UiButton*>(&c)) {
        f.markUsed("onClick");  // bound below, once every object exists
        if (cj.contains("onClick")) clicks_.push_back({b, cj["onClick"], path});
    }
    f.checkAllUsed(type.c_str());
    auto fillSize = [&](Vec2& size, const std::string& sprite, const char* field) {
        if (sprite.empty()) return;
        Vec2 natural = spriteNaturalSize(assets_, sprite);
        if (natural.x <= 0) throw LoadFault{path, field, "sprite \"" + sprite + "\" is missing or has no size"};
        if (size.x == 0 && size.y == 0) size = natural;
    };
    if (auto* s = dynamic_cast<SpriteView*>(&c)) fillSize(s->size, s->sprite, "sprite");
    if (auto* i = dynamic_cast<UiImage*>(&c)) fillSize(i->size, i->sprite, "sprite");
}

SceneObject* Builder::lookup(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    auto search = [&](const std::vector<std::shared_ptr<SceneObject>>& list) -> SceneObject* {
        for (auto& r : list)
            if (r->name() == head && !r->destroyed()) return rest.empty() ? r.get() : r->findChild(rest);
        return nullptr;
    };
    if (SceneObject* o = search(roots)) return o;
    return search(engine_.roots());  // objects that survived from earlier scenes
}

void Builder::resolve(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    for (auto& r : refs_) {
        auto one = [&](const json& v, size_t i) {
            if (v.is_null()) return;
            if (!v.is_string()) throw LoadFault{r.object, r.field, "expected an object path"};
            std::string p = v.get<std::string>();
            SceneObject* o = lookup(roots, p);
            if (!o) throw LoadFault{r.object, r.field, "no object at \"" + p + "\""};
            if (!r.slot.assign(i, o))
                throw LoadFault{r.object, r.field, "object \"" + p + "\" has no " + (r.slot.wantedComponent ? r.slot.wantedComponent : "such component")};
        };
        if (r.slot.list) {
            r.slot.resize(r.value.size());
            for (size_t i = 0; i < r.value.size(); ++i) one(r.value[i], i);
        } else {
            one(r.value, 0);
        }
    }
    for (auto& pc : clicks_) bindClicks(pc, roots);
}

void Builder::validate() const {
    for (auto& [c, path] : built_)
        if (auto fault = c->validate()) throw LoadFault{path, fault->field, fault->message};
}

class BindMethods : public Methods {
public:
    BindMethods(Component* c, std::string wanted) : Methods(c), wanted_(std::move(wanted)) {}
    void add(const char* name, ArgKind kind, Call call) override {
        if (wanted_ == name) { found = true; this->kind = kind; this->call = std::move(call); }
    }
    bool found = false;
    ArgKind kind = ArgKind::None;
    Call call;
private:
    std::string wanted_;
};

void Builder::bindClicks(const PendingClick& pc, const std::vector<std::shared_ptr<SceneObject>>& roots) {
    if (!pc.value.is_array()) throw LoadFault{pc.object, "onClick", "expected a list of calls"};
    for (auto& cj : pc.value) {
        auto str = [&](const char* k) -> std::string {
            if (!cj.is_object() || !cj.contains(k) || !cj[k].is_string())
                throw LoadFault{pc.object, "onClick", std::string("each call needs \"") + k + "\""};
            return cj[k].get<std::string>();
        };
        for (auto& [k, v] : cj.items())
            if (k != "target" && k != "component" && k != "method" && k != "arg")
                throw LoadFault{pc.object, "onClick", "unknown key \"" + k + "\" in a call"};
        std::string targetPath = str("target"), type = str("component"), method = str("method");
        SceneObject* target = lookup(roots, targetPath);
        if (!target) throw LoadFault{pc.object, "onClick", "no object at \"" + targetPath + "\""};
        ClickBinding bind;
        bind.target = ObjRef(target);
        const json arg = cj.contains("arg") ? cj["arg"] : json();
        if (type == "SceneObject") {
            if (method != "SetActive" || !arg.is_boolean())
                throw LoadFault{pc.object, "onClick", "a SceneObject call must be SetActive with a true or false arg"};
            ObjRef t(target);
            bind.call = [t](const MethodArg& a) { if (t) t->SetActive(std::get<bool>(a)); };
            bind.arg = arg.get<bool>();
        } else {
            Component* comp = target->componentByType(type);
            if (!comp) throw LoadFault{pc.object, "onClick", "object \"" + targetPath + "\" has no " + type};
            BindMethods m(comp, method);
            comp->methods(m);
            if (!m.found) throw LoadFault{pc.object, "onClick", type + " has no operation \"" + method + "\""};
            bool ok = true;
            switch (m.kind) {
                case ArgKind::None: ok = arg.is_null(); break;
                case ArgKind::Int: ok = arg.is_number_integer(); if (ok) bind.arg = arg.get<int>(); break;
                case ArgKind::Float: ok = arg.is_number(); if (ok) bind.arg = arg.get<float>(); break;
                case ArgKind::Bool: ok = arg.is_boolean(); if (ok) bind.arg = arg.get<bool>(); break;
                case ArgKind::String: ok = arg.is_string(); if (ok) bind.arg = arg.get<std::string>(); break;
            }
            if (!ok) throw LoadFault{pc.object, "onClick", "wrong or missing \"arg\" for " + type + "." + method};
            bind.call = std::move(m.call);
        }
        pc.button->onClick.push_back(std::move(bind));
    }
}

Template Builder::templateNamed(const std::string& name, const std::string& path, const char* field) {
    if (templates_ && templates_->contains(name)) {
        const json& t = (*templates_)[name];
        return {name, std::make_shared<const json>(t), file_};
    }
    std::string error;
    Template t = engine_.loadTemplate(name);
    if (!t) throw LoadFault{path, field, "no template \"" + name + "\" in this file or in prefabs"};
    return t;
}

std::string describe(const std::string& file, const LoadFault& f) {
    return file + ": object \"" + f.object + "\", field \"" + f.field + "\": " + f.message;
}

LoadResult buildForest(Engine& engine, const std::filesystem::path& assets, const std::string& file,
                       const json& objects, const json* templates, bool single) {
    LoadResult result;
    Builder b(engine, assets, file, templates);
    try {
        if (single) {
            result.roots.push_back(b.build(objects, nullptr));
        } else {
            if (!objects.is_array()) throw LoadFault{"", "objects", "expected a list of objects"};
            for (auto& o : objects) result.roots.push_back(b.build(o, nullptr));
        }
        b.resolve(result.roots);
        b.validate();
    } catch (const LoadFault& f) {
        result.roots.clear();
        result.error = describe(file, f);
    } catch (const json::exception& e) {
        result.roots.clear();
        result.error = file + ": " + e.what();
    }
    return result;
}

}  // namespace

LoadResult SceneLoader::loadFile(const std::filesystem::path& file) {
    LoadResult result;
    json j;
    if (!readJsonFile(file, j, result.error)) return result;
    if (!j.is_object() || !j.contains("objects")) {
        result.error = file.string() + ": object \"\", field \"objects\": a scene file needs an \"objects\" list";
        return result;
    }
    for (auto& [k, v] : j.items())
        if (k != "objects" && k != "templates" && k != "comment") {
            result.error = file.string() + ": object \"\", field \"" + k + "\": unknown field of a scene file";
            return result;
        }
    const json* templates = j.contains("templates") ? &j["templates"] : nullptr;
    if (templates && !templates->is_object()) {
        result.error = file.string() + ": object \"\", field \"templates\": expected an object of named templates";
        return result;
    }
    return buildForest(engine_, assets_, file.string(), j["objects"], templates, false);
}

LoadResult SceneLoader::instantiate(const Template& t) {
    if (!t) return {{}, "an empty template cannot be copied"};
    // Paths inside a template start with its own name; the copy is renamed afterwards.
    LoadResult r = buildForest(engine_, assets_, t.sourceFile, *t.data, nullptr, true);
    if (r) r.roots.front()->setName(r.roots.front()->name() + "(Clone)");
    return r;
}

Template SceneLoader::loadPrefab(const std::string& name, std::string& error) {
    std::filesystem::path file = assets_ / "prefabs" / (name + ".json");
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "template name \"" + name + "\" is not a plain name";
        return {};
    }
    json j;
    if (!readJsonFile(file, j, error)) return {};
    return {name, std::make_shared<const json>(std::move(j)), file.string()};
}

Vec2 spriteNaturalSize(const std::filesystem::path& assets, const std::string& sprite) {
    static std::mutex m;
    static std::map<std::string, Vec2> cache;
    std::filesystem::path file = assets / "sprites" / sprite;
    std::lock_guard lock(m);
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    std::ifstream in(file);
    std::string head(2048, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    Vec2 size{0, 0};
    size_t tag = head.find("<svg");
    if (tag != std::string::npos) {
        std::string svg = head.substr(tag, head.find('>', tag) - tag);
        auto attr = [&](const std::string& name) -> std::string {
            size_t at = svg.find(" " + name + "=\"");
            if (at == std::string::npos) at = svg.find("\n" + name + "=\"");
            if (at == std::string::npos) return {};
            size_t from = at + name.size() + 3;
            return svg.substr(from, svg.find('"', from) - from);
        };
        auto num = [](const std::string& v) { try { return std::stof(v); } catch (...) { return 0.0f; } };
        float w = num(attr("width")), h = num(attr("height"));
        if (w <= 0 || h <= 0) {
            std::string box = attr("viewBox");
            std::replace(box.begin(), box.end(), ',', ' ');
            std::istringstream vb(box);
            float x = 0, y = 0;
            vb >> x >> y >> w >> h;
        }
        if (w > 0 && h > 0) size = {w / 100, h / 100};
    }
    cache[file.string()] = size;
    return size;
}

}  // namespace thimble
