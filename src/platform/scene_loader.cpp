/*
 * Turns scene files, scene texts and templates into trees of objects. Loading and instantiating
 * meet in buildForest(), which takes one Builder through three steps: build() makes the objects
 * and reads their fields, resolve() ties references and click calls to objects by path, and
 * validate() lets the components check the outcome. The order matters because a path may name an
 * object that comes later in the file. Faults are thrown inside and come out as an error text
 * without roots. A result also keeps file digests and the outer objects it found, by which
 * wouldMakeTheSame() judges an earlier load.
 */
#include "platform/scene_loader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/json_text.h"
#include "platform/methods.h"
#include "platform/registry.h"
#include "platform/scene_fields.h"
#include "platform/sprite_view.h"
#include "platform/svg_size.h"
#include "platform/ui.h"

namespace thimble {

using nlohmann::json;

namespace {

// A button's "onClick" as read, with a copy of its JSON, kept until resolve() can look up the
// targets. The button belongs to the forest being built, so that must stay alive until then.
struct PendingClick {
    UiButton* button;
    json value;
    std::string object;
};

// One object still to build: its JSON, where it hangs and how deep.
struct PendingObject {
    // Points into the JSON given to build(), into a merged object or at the merged object itself;
    // withPrefab() may replace it.
    const json* j;
    SceneObject* parent;
    std::string parentPath;
    int depth;
};

// The object at `path` among `roots`: the first live root of its first name, then below it.
SceneObject* findAmong(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& path) {
    // "menu/panel/ok" gives the head "menu" and the rest "panel/ok"; without a slash the root
    // itself is meant.
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // The first live root of that name decides: if the rest is not below it, a second root of the
    // same name is not tried.
    for (auto& r : roots)
        if (r->name() == head && !r->destroyed()) return rest.empty() ? r.get() : r->findChild(rest);
    return nullptr;
}

// std::hash promises equal results just within one run of the program, so a digest is for
// comparing in memory and not for storing.
size_t digestOf(const std::string& text) { return std::hash<std::string>()(text); }

// A JSON file, and a digest of its text so a later read can tell whether it changed.
bool readJson(const std::filesystem::path& file, json& out, std::string& error, size_t& digest) {
    std::string text;
    if (!readTextFile(file, text, error) || !parseJsonText(text, file.string(), out, error)) return false;
    digest = digestOf(text);
    return true;
}

// The name becomes part of a path under the prefabs folder, so "", "ui/button" and "a..b" are
// refused before any file is opened.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// An empty Template means failure, with the reason in `error`; the digest is set once the text has
// parsed.
Template readPrefab(const std::filesystem::path& assets, const std::string& name, std::string& error,
                    size_t& digest) {
    if (!isPlainName(name)) {
        error = "template name \"" + name + "\" is not a plain name";
        return {};
    }
    std::filesystem::path file = assets / "prefabs" / (name + ".json");
    json j;
    if (!readJson(file, j, error, digest)) return {};
    if (!j.is_object()) {
        error = file.string() + ": a template must be one object {...}";
        return {};
    }
    return {name, std::make_shared<const json>(std::move(j)), file.string()};
}

// Builds one forest of objects from JSON; references are resolved once it is complete.
class Builder : public FileBuild {
public:
    // `assets` and `templates` are not copied and must outlive the builder. Null `templates` means
    // that names are looked up in the prefabs folder alone.
    Builder(Engine& engine, const std::filesystem::path& assets, std::string file, const json* templates)
        : engine_(engine), assets_(assets), file_(std::move(file)), templates_(templates) {}

    // The objects of a list (or one object) with all their descendants, in file order.
    std::vector<std::shared_ptr<SceneObject>> build(const json& objects, bool single);
    // Needs the roots that build() returned, complete, since paths are searched among them first.
    void resolve(const std::vector<std::shared_ptr<SceneObject>>& roots);
    // Runs after resolve(), so a component can check its references too.
    void validate() const;  // each component's own check of what it was given
    Template templateNamed(const std::string& name, const Where& w) override;
    const std::filesystem::path& assets() const override { return assets_; }
    bool hasText(const std::string& key) const override { return engine_.texts().has(key); }

    // Each path with the object it led to, so that a later check can ask whether it still leads
    // there.
    std::vector<std::pair<std::string, ObjRef>> outside;  // references found among the objects in play
    std::vector<std::pair<std::filesystem::path, size_t>> files;  // prefabs read, with their digests

private:
    const json* withPrefab(const PendingObject& p);
    std::shared_ptr<SceneObject> buildObject(const PendingObject& p, std::string& path);
    void buildComponent(const json& cj, SceneObject& obj, const std::string& path);
    SceneObject* lookup(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& path);
    void bindClick(UiButton& button, const json& cj, const Where& w, const std::vector<std::shared_ptr<SceneObject>>& roots);

    Engine& engine_;
    const std::filesystem::path& assets_;
    std::string file_;
    const json* templates_;
    std::vector<PendingClick> clicks_;
    // A deque, because adding at its end leaves the earlier elements where they are: pending
    // children point into these objects while more are merged.
    std::deque<json> merged_;  // objects made of a prefab and their own fields, kept while building
    std::vector<std::pair<const Component*, std::string>> built_;  // with its object's path
};

std::vector<std::shared_ptr<SceneObject>> Builder::build(const json& objects, bool single) {
    std::vector<std::shared_ptr<SceneObject>> roots;
    // An explicit stack in place of recursion. Taking the last entry first makes the walk depth
    // first: an object's whole subtree is built before its next sibling.
    std::vector<PendingObject> stack;
    // Pushed last to first, so they are built (and their errors found) in file order.
    auto pushList = [&](const json& list, SceneObject* parent, const std::string& path, int depth) {
        // The test comes before the decrement, so three items give 2, 1, 0 and an empty list gives
        // no pass, without the unsigned index wrapping.
        for (size_t i = list.size(); i-- > 0;) stack.push_back({&list[i], parent, path, depth});
    };
    if (single) stack.push_back({&objects, nullptr, {}, 1});
    else if (!objects.is_array()) throw LoadFault{"", "objects", std::string("expected a list of objects, found ") + objects.type_name()};
    else pushList(objects, nullptr, {}, 1);
    while (!stack.empty()) {
        // Moved out before the pop, since pushList() below may reallocate the stack and a
        // reference into it would dangle.
        PendingObject p = std::move(stack.back());
        stack.pop_back();
        // Replaced before anything is read, so the name, components and children below are those
        // of the merged object.
        p.j = withPrefab(p);
        std::string path;
        std::shared_ptr<SceneObject> obj = buildObject(p, path);
        // Other objects are held by their parent, which buildObject() has already hung them on.
        if (!p.parent) roots.push_back(obj);
        if (auto it = p.j->find("children"); it != p.j->end()) {
            if (!it->is_array()) throw LoadFault{path, "children", std::string("expected a list, found ") + it->type_name()};
            // Roots have depth 1. With a limit of 3, an object at depth 3 may carry an empty list
            // but no child.
            if (!it->empty() && p.depth >= kMaxObjectDepth)
                throw LoadFault{path, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"};
            pushList(*it, obj.get(), path, p.depth + 1);
        }
    }
    return roots;
}

// An object that names a prefab (or a template of its file) is that root with the object's
// own fields over it:
// its name, place and flag win, its components and children come after the prefab's.
const json* Builder::withPrefab(const PendingObject& p) {
    const json& j = *p.j;
    auto prefab = j.is_object() ? j.find("prefab") : j.end();
    // An object without a prefab is used as it stands, with no copy. So is a value that is not an
    // object, which buildObject() then refuses.
    if (prefab == j.end()) return p.j;
    auto name = j.find("name");
    const std::string path = p.parentPath.empty() ? "" : p.parentPath + "/";
    // The name has not been checked yet, so a missing one leaves just the parent's path in the
    // fault.
    const std::string at = path + (name != j.end() && name->is_string() ? name->get<std::string>() : std::string());
    Where w{at, "prefab"};
    if (!prefab->is_string()) w.wrongType("a prefab's name", *prefab);
    const std::string& prefabName = prefab->get_ref<const std::string&>();
    const Template t = templateNamed(prefabName, w);
    if (!t.data->is_object()) w.fail("prefab \"" + prefabName + "\" is not one object {...}");
    // Only the top of a prefab is barred from naming another. Its children pass through here in
    // their turn and may name one; a prefab that holds itself as a child runs into the depth
    // limit.
    if (t.data->contains("prefab")) w.fail("prefab \"" + prefabName + "\" itself names a prefab");
    // A copy, so the template's shared data stays as it was for other uses.
    json merged = *t.data;
    for (auto& [k, v] : j.items()) {
        // Left out because buildObject() would refuse it as an unknown field.
        if (k == "prefab") continue;
        // Components [A] in the prefab and [B] in the object give [A, B]. When the prefab lacks
        // the list, merged[k] starts as null and the object's list is taken whole below.
        if ((k == "components" || k == "children") && v.is_array() && merged[k].is_array()) {
            for (const json& item : v) merged[k].push_back(item);
        } else {
            merged[k] = v;
        }
    }
    return &merged_.emplace_back(std::move(merged));
}

std::shared_ptr<SceneObject> Builder::buildObject(const PendingObject& p, std::string& path) {
    const json& j = *p.j;
    const char* list = p.parent ? "children" : "objects";
    // Until the name is known, a fault is placed at the parent's list.
    placeObject = p.parentPath;
    placeField = list;
    if (!j.is_object()) throw LoadFault{p.parentPath, list, std::string("expected an object {...}, found ") + j.type_name()};
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) throw LoadFault{p.parentPath, "name", "every object needs a \"name\" string"};
    const std::string& n = name->get_ref<const std::string&>();
    // A slash parts the names in a path, so a name that held one could not be looked up.
    if (n.empty() || n.find('/') != std::string::npos)
        throw LoadFault{p.parentPath, "name", "an object's name cannot be empty or hold \"/\", found \"" + n + "\""};
    // Handed back to build() for the children: "ok" under "menu" becomes "menu/ok".
    path = p.parentPath.empty() ? n : p.parentPath + "/" + n;
    auto obj = std::make_shared<SceneObject>(n);
    if (p.parent) p.parent->addChild(obj);
    // "prefab" is missing here on purpose: withPrefab() has taken it out by now.
    static const std::set<std::string> known{"name", "active", "position", "rotation", "scale", "components", "children"};
    for (auto& [k, v] : j.items())
        if (!known.count(k)) throw LoadFault{path, k, "unknown field of an object"};
    placeObject = path;
    if (auto it = j.find("active"); it != j.end()) obj->SetActive(readBool(*it, {path, "active"}));
    if (auto it = j.find("position"); it != j.end()) obj->setLocalPosition(readVec3(*it, {path, "position"}));
    if (auto it = j.find("rotation"); it != j.end()) {
        Where w{path, "rotation"};
        // A single number turns about z: 90 is read as {0, 0, 90}.
        obj->setLocalRotation(it->is_number() ? Vec3{0, 0, readFloat(*it, w)} : readVec3(*it, w));
    }
    // One number scales x and y and leaves z at 1, so 2 gives {2, 2, 1}. A list without a third
    // number gets z 1 as well, whatever readVec3() put there.
    if (auto it = j.find("scale"); it != j.end()) {
        Where w{path, "scale"};
        if (it->is_number()) {
            float s = readFloat(*it, w);
            obj->setLocalScale({s, s, 1});
        } else {
            Vec3 v = readVec3(*it, w);
            obj->setLocalScale({v.x, v.y, it->size() == 3 ? v.z : 1.0f});
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) throw LoadFault{path, "components", std::string("expected a list, found ") + it->type_name()};
        for (const json& cj : *it) buildComponent(cj, *obj, path);
    }
    return obj;
}

void Builder::buildComponent(const json& cj, SceneObject& obj, const std::string& path) {
    placeObject = path;
    placeField = "components";
    auto type = cj.is_object() ? cj.find("type") : cj.end();
    if (!cj.is_object() || type == cj.end() || !type->is_string())
        throw LoadFault{path, "components", "each component needs a \"type\""};
    const std::string& typeName = type->get_ref<const std::string&>();
    auto comp = createComponent(typeName);
    if (!comp) throw LoadFault{path, "type", "unknown component \"" + typeName + "\""};
    // The object owns the component from here on, and `c` is used for the rest of the setup. Its
    // fields are read once it is in place.
    Component& c = obj.addComponent(std::move(comp));
    built_.push_back({&c, path});
    JsonFields f(*this, cj, path);
    // Read above and not by the component's fields(), so without this mark refuseUnknown() would
    // reject it in every component.
    f.markUsed("type");
    c.fields(f);
    if (auto* b = dynamic_cast<UiButton*>(&c)) {
        f.markUsed("onClick");  // bound below, once every object exists
        if (auto it = cj.find("onClick"); it != cj.end()) clicks_.push_back({b, *it, path});
    }
    // Comes after fields() and the marks above, since a key not marked by now counts as unknown.
    // An "onClick" on anything but a button is refused here unless its fields read it.
    f.refuseUnknown(typeName);
    // Sprites were checked as their fields were read; an unsized one takes the SVG's size.
    auto filled = [&](Vec2 size, const std::string& sprite) {
        // Both sides must be 0 for the sprite's own size to be used: {0, 0} is filled in, {2, 0}
        // is kept as given.
        return !sprite.empty() && size.x == 0 && size.y == 0 ? spriteNaturalSize(assets_, sprite) : size;
    };
    if (auto* s = dynamic_cast<SpriteView*>(&c)) s->setSize(filled(s->size(), s->sprite));
    if (auto* i = dynamic_cast<UiImage*>(&c)) i->size = filled(i->size, i->sprite);
    // A key wins over a text written in the file, as this runs after both could have been read.
    if (auto* t = dynamic_cast<UiText*>(&c); t && !t->key.empty()) t->text = engine_.texts().text(t->key);
}

// The new forest is searched first, so an object in it hides one of the same path already in play.
SceneObject* Builder::lookup(const std::vector<std::shared_ptr<SceneObject>>& roots, const std::string& path) {
    if (SceneObject* o = findAmong(roots, path)) return o;
    SceneObject* o = findAmong(engine_.roots(), path);  // objects that survived from earlier scenes
    // Noted at each lookup, so a path used twice is listed twice.
    if (o) outside.push_back({path, ObjRef(o)});
    return o;
}

void Builder::resolve(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    for (auto& r : refs) {
        placeObject = r.object;
        placeField = r.field;
        auto one = [&](const json& v, size_t i) {
            Where w{r.object, r.slot.list ? r.field + "[" + std::to_string(i) + "]" : r.field};
            // A null leaves its place as it is; in a list the place still counts, so later items
            // keep their index.
            if (v.is_null()) return;
            if (!v.is_string()) w.wrongType("an object path", v);
            const std::string& p = v.get_ref<const std::string&>();
            SceneObject* o = lookup(roots, p);
            if (!o) w.fail("no object at \"" + p + "\"");
            // The object exists but the slot did not accept it, which is reported apart from a
            // wrong path.
            if (!r.slot.assign(i, o))
                w.fail("object \"" + p + "\" has no " + (r.slot.wantedComponent ? r.slot.wantedComponent : "such component"));
        };
        if (r.slot.list) {
            // Sized before the items are assigned, since each goes to its own index.
            r.slot.resize(r.value.size());
            for (size_t i = 0; i < r.value.size(); ++i) one(r.value[i], i);
        } else {
            one(r.value, 0);
        }
    }
    for (auto& pc : clicks_) {
        if (!pc.value.is_array()) Where{pc.object, "onClick"}.wrongType("a list of calls", pc.value);
        for (size_t i = 0; i < pc.value.size(); ++i)
            bindClick(*pc.button, pc.value[i], {pc.object, "onClick[" + std::to_string(i) + "]"}, roots);
    }
}

void Builder::validate() const {
    // Components are asked in the order they were built, and the first fault ends the load.
    for (auto& [c, path] : built_)
        if (auto fault = c->validate()) throw LoadFault{path, fault->field, fault->message};
}

// A visitor that picks one operation out of those a component lists. bindClick() passes it to
// methods(), then reads `found`, `kind`, `call` and `range`; the last three mean nothing while
// `found` is false.
class BindMethods : public Methods {
public:
    BindMethods(Component* c, std::string wanted) : Methods(c), wanted_(std::move(wanted)) {}
    void add(const char* name, ArgKind kind, Call call, IntRangeOf range) override {
        // The members are named through `this` because the parameters hide them. If a name were
        // listed twice, the later one would stay.
        if (wanted_ == name) { found = true; this->kind = kind; this->call = std::move(call); this->range = std::move(range); }
    }
    bool found = false;
    ArgKind kind = ArgKind::None;
    Call call;
    IntRangeOf range;
private:
    std::string wanted_;
};

// Settles the whole call at load time: target, component, operation and the type of its argument.
// A wrong name or value thus fails the load instead of showing up at a click.
void Builder::bindClick(UiButton& button, const json& cj, const Where& w,
                        const std::vector<std::shared_ptr<SceneObject>>& roots) {
    placeObject = w.object;
    placeField = w.field;
    if (!cj.is_object()) w.wrongType("a call {\"target\", \"component\", \"method\", \"arg\"}", cj);
    for (auto& [k, v] : cj.items())
        if (k != "target" && k != "component" && k != "method" && k != "arg") Where{w.object, w.field + "." + k}.fail("unknown field of a call");
    auto str = [&](const char* k) -> std::string {
        auto it = cj.find(k);
        if (it == cj.end() || !it->is_string()) w.fail(std::string("each call needs a \"") + k + "\" string");
        return it->get<std::string>();
    };
    std::string targetPath = str("target"), type = str("component"), method = str("method");
    SceneObject* target = lookup(roots, targetPath);
    if (!target) w.fail("no object at \"" + targetPath + "\"");
    ClickBinding bind;
    bind.target = ObjRef(target);
    auto argIt = cj.find("arg");
    // An "arg" of null counts as no argument.
    const json* arg = argIt == cj.end() || argIt->is_null() ? nullptr : &*argIt;
    Where argAt{w.object, w.field + ".arg"};
    if (type == "SceneObject") {
        if (method != "SetActive") w.fail("a SceneObject call must be SetActive");
        if (!arg) w.fail("SceneObject.SetActive needs a true or false \"arg\"");
        // Stored as a bool because the call below takes it out with std::get<bool>, which throws
        // on any other type.
        bind.arg = readBool(*arg, argAt);
        ObjRef t(target);
        // The reference is tested at the click, since the target may have gone between loading and
        // then.
        bind.call = [t](const MethodArg& a) { if (t) t->SetActive(std::get<bool>(a)); };
    } else {
        Component* comp = target->componentByType(type);
        if (!comp) w.fail("object \"" + targetPath + "\" has no " + type);
        BindMethods m(comp, method);
        comp->methods(m);
        if (!m.found) w.fail(type + " has no operation \"" + method + "\"");
        std::string call = type + "." + method;
        // These two checks make sure that `arg` is set for each kind that reads it in the switch.
        if (m.kind == ArgKind::None && arg) argAt.fail(call + " takes no arg");
        if (m.kind != ArgKind::None && !arg) w.fail(call + " needs an \"arg\"");
        switch (m.kind) {
            case ArgKind::None: break;
            case ArgKind::Int: {
                const int value = readInt(*arg, argAt);
                const IntRange r = m.range();
                // Both ends are allowed: with a range of 0 to 3, 3 passes and 4 is refused. The
                // component gives the range now, at load time.
                if (value < r.min || value > r.max)
                    argAt.fail(call + " takes a whole number from " + std::to_string(r.min) + " to " + std::to_string(r.max) +
                               ", found " + std::to_string(value));
                bind.arg = value;
                break;
            }
            case ArgKind::Float: bind.arg = readFloat(*arg, argAt); break;
            case ArgKind::Bool: bind.arg = readBool(*arg, argAt); break;
            case ArgKind::String: bind.arg = readString(*arg, argAt, {}, assets_); break;
        }
        bind.call = std::move(m.call);
    }
    button.onClick.push_back(std::move(bind));
}

Template Builder::templateNamed(const std::string& name, const Where& w) {
    if (templates_) {
        // The file's own templates win over a prefab of the same name. They add no entry to
        // `files`, as they are part of the file being loaded.
        if (auto it = templates_->find(name); it != templates_->end()) return {name, std::make_shared<const json>(*it), file_};
    }
    // With an error code, exists() reports trouble as false instead of throwing, so it ends in the
    // fault below.
    std::error_code ec;
    if (!isPlainName(name) || !std::filesystem::exists(assets_ / "prefabs" / (name + ".json"), ec))
        w.fail("no template \"" + name + "\" in this file or in prefabs");
    std::string error;
    size_t digest = 0;
    Template t = readPrefab(assets_, name, error, digest);
    if (!t) w.fail("template \"" + name + "\": " + error);
    // Noted after a successful read, so that a later change to the prefab can be told.
    files.push_back({t.sourceFile, digest});
    return t;
}

// Gives, for example: a.json: object "menu/ok", field "scale": message. Without an object that
// part is left out.
std::string describe(const std::string& file, const std::string& object, const std::string& field, const std::string& message) {
    std::string where = object.empty() ? std::string() : "object \"" + object + "\", ";
    return file + ": " + where + "field \"" + field + "\": " + message;
}

LoadResult buildForest(Engine& engine, const std::filesystem::path& assets, const std::string& file,
                       const json& objects, const json* templates, bool single) {
    LoadResult result;
    Builder b(engine, assets, file, templates);
    // A LoadFault brings its own place. Other exceptions know none, so the builder's placeObject
    // and placeField, set before each read, stand in for it.
    try {
        result.roots = b.build(objects, single);
        b.resolve(result.roots);
        b.validate();
        result.outside = std::move(b.outside);
        result.files = std::move(b.files);
    } catch (const LoadFault& f) {
        result.error = describe(file, f.object, f.field, f.message);
    } catch (const std::exception& e) {
        // A fault of the JSON library (or any other) while reading a field.
        result.error = describe(file, b.placeObject, b.placeField, e.what());
    }
    // Lets go of a half-built forest, so a caller gets either an error or complete roots.
    if (!result) result.roots.clear();
    return result;
}

}  // namespace

LoadResult SceneLoader::loadFile(const std::filesystem::path& file) {
    LoadResult result;
    json j;
    size_t digest = 0;
    if (!readJson(file, j, result.error, digest)) return result;
    result = load(j, file.string());
    // load() sees the JSON and not the text, so the file's own digest is added here, ahead of its
    // prefabs.
    if (result) result.files.insert(result.files.begin(), {file, digest});
    return result;
}

bool SceneLoader::wouldMakeTheSame(const LoadResult& earlier) const {
    for (const auto& [file, digest] : earlier.files) {
        std::string text, error;
        // The text is compared, not the time of writing: a file saved again with the same content
        // counts as unchanged, one that cannot be read as changed.
        if (!readTextFile(file, text, error) || digestOf(text) != digest) return false;
    }
    for (const auto& [path, found] : earlier.outside)
        if (!found || findAmong(engine_.roots(), path) != found.get()) return false;
    return true;
}

// The text has no digest of its own, so `files` lists just the prefabs read; `file` serves to name
// the source in errors.
LoadResult SceneLoader::loadText(std::string_view text, const std::string& file) {
    LoadResult result;
    json j;
    if (!parseJsonText(text, file, j, result.error)) return result;
    return load(j, file);
}

LoadResult SceneLoader::load(const json& j, const std::string& file) {
    auto fail = [&](const std::string& field, const std::string& message) {
        return LoadResult{{}, describe(file, "", field, message)};
    };
    // Also a precondition for j["objects"] below: on a const json, operator[] must not be given a
    // missing key.
    if (!j.is_object() || !j.contains("objects")) return fail("objects", "a scene file needs an \"objects\" list");
    for (auto& [k, v] : j.items()) {
        if (k != "objects" && k != "templates" && k != "comment") return fail(k, "unknown field of a scene file");
        if (k == "comment" && !v.is_string()) return fail("comment", std::string("expected a string, found ") + v.type_name());
    }
    const json* templates = nullptr;
    if (auto it = j.find("templates"); it != j.end()) {
        if (!it->is_object()) return fail("templates", "expected an object of named templates");
        // Checked up front, so a malformed template is refused even if no object uses it.
        for (auto& [name, t] : it->items())
            if (!t.is_object()) return fail("templates." + name, "a template must be one object {...}");
        templates = &*it;
    }
    return buildForest(engine_, assets_, file, j["objects"], templates, false);
}

// Builds one object instead of a list. It passes no file templates, so names inside the copy are
// looked up in the prefabs folder.
LoadResult SceneLoader::instantiate(const Template& t) {
    if (!t) return {{}, "an empty template cannot be copied"};
    // Paths inside a template start with its own name; the copy is renamed afterwards.
    LoadResult r = buildForest(engine_, assets_, t.sourceFile, *t.data, nullptr, true);
    // Renamed once the references are resolved: "Enemy/gun" is found while the root is still
    // "Enemy", which then becomes "Enemy(Clone)". A single build that succeeds has exactly one
    // root.
    if (r) r.roots.front()->setName(r.roots.front()->name() + "(Clone)");
    return r;
}

Template SceneLoader::loadPrefab(const std::string& name, std::string& error) {
    size_t digest = 0;
    return readPrefab(assets_, name, error, digest);
}

Template SceneLoader::rootObject(const std::filesystem::path& file, const std::string& name, std::string& error) {
    json j;
    if (!readJsonFile(file, j, error)) return {};
    auto objects = j.is_object() ? j.find("objects") : j.end();
    if (objects == j.end() || !objects->is_array()) {
        error = describe(file.string(), "", "objects", "a scene file needs an \"objects\" list");
        return {};
    }
    for (const json& o : *objects) {
        auto n = o.is_object() ? o.find("name") : o.end();
        // The first root of that name is copied as raw JSON. A prefab it names is not merged here
        // but when the template is instantiated.
        if (n != o.end() && *n == name) return {name, std::make_shared<const json>(o), file.string()};
    }
    error = file.string() + ": no object \"" + name + "\"";
    return {};
}

Vec2 spriteNaturalSize(const std::filesystem::path& assets, const std::string& sprite) {
    static std::mutex m;
    static std::map<std::string, Vec2> cache;
    std::filesystem::path file = assets / "sprites" / sprite;
    // Held while the file is read as well, so two threads asking for one sprite read it once and
    // the map is not changed by both.
    std::lock_guard lock(m);
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    Vec2 size{0, 0};
    // One unit is 100 of the SVG's: 250 by 80 becomes 2.5 by 0.8.
    if (std::optional<SvgSize> natural = svgNaturalSize(text)) size = {natural->width / 100, natural->height / 100};
    // A size of {0, 0} is kept too, so a sprite that is missing or has no natural size is not read
    // again while the program runs.
    cache[file.string()] = size;
    return size;
}

}  // namespace thimble
