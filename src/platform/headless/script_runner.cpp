#include "platform/headless/script_runner.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/hit_box.h"
#include "platform/script_commands.h"
#include "platform/sprite_view.h"
#include "platform/state_dump.h"
#include "platform/ui.h"

namespace thimble {

namespace {

using Args = std::vector<std::string>;

std::optional<float> asNumber(const std::string& s) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used == s.size()) return v;
    } catch (...) {
    }
    return std::nullopt;
}

// A target is "X Y" in world units, or an object path: the centre of its HitBox
// (or of its control rectangle), else its position.
struct Target {
    Vec2 at;
    std::string error;
};

Target targetOf(Engine& e, const std::string& path) {
    SceneObject* o = e.find(path);
    if (!o) return {{}, "no object at \"" + path + "\""};
    if (auto* hb = o->get<HitBox>()) return {hb->bounds().center(), ""};
    if (auto* b = o->get<UiButton>()) return {b->rect().center(), ""};
    return {o->position().xy(), ""};
}

// Reads targets from args[i...]; a lone number left at the end is a duration.
std::string readTargets(Engine& e, const Args& a, size_t i, std::vector<Vec2>& out, std::optional<float>& seconds) {
    while (i < a.size()) {
        auto x = asNumber(a[i]);
        if (x && i + 1 < a.size() && asNumber(a[i + 1])) {
            out.push_back({*x, *asNumber(a[i + 1])});
            i += 2;
        } else if (x && i + 1 == a.size()) {
            seconds = *x;
            ++i;
        } else {
            Target t = targetOf(e, a[i]);
            if (!t.error.empty()) return t.error;
            out.push_back(t.at);
            ++i;
        }
    }
    return "";
}


class Runner {
public:
    Runner(Engine& e, HeadlessPlatform& p) : e_(e), p_(p) {}
    std::string run(const Args& a);

private:
    void frames(int n) { for (int i = 0; i < n; ++i) e_.frame(); }
    void down(Vec2 w) { at_ = w; p_.push({PointerPhase::Down, e_.camera().worldToScreen(w)}); }
    void move(Vec2 w) { at_ = w; p_.push({PointerPhase::Move, e_.camera().worldToScreen(w)}); }
    void up() { p_.push({PointerPhase::Up, e_.camera().worldToScreen(at_)}); }
    void glide(const std::vector<Vec2>& points, float seconds) {
        down(points.front());
        frames(1);
        float total = 0;
        for (size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
        for (size_t i = 1; i < points.size(); ++i) {
            float share = total > 0 ? distance(points[i - 1], points[i]) / total : 1.0f / float(points.size() - 1);
            int steps = std::max(1, int(std::lround(seconds * share * 60.0f)));
            for (int s = 1; s <= steps; ++s) {
                move(points[i - 1] + (points[i] - points[i - 1]) * (float(s) / float(steps)));
                frames(1);
            }
        }
    }
    std::string expect(const Args& a);

    Engine& e_;
    HeadlessPlatform& p_;
    Vec2 at_{};
};

std::string Runner::run(const Args& a) {
    const std::string& c = a[0];
    auto need = [&](size_t n) { return a.size() >= n + 1; };
    if (c == "wait" && need(1)) {
        auto s = asNumber(a[1]);
        if (!s || *s < 0) return "wait needs seconds";
        frames(std::max(1, int(std::lround(*s * 60.0f))));
        return "";
    }
    if (c == "frames" && need(1)) {
        auto n = asNumber(a[1]);
        if (!n || *n < 0) return "frames needs a count";
        frames(int(*n));
        return "";
    }
    if (c == "press" || c == "move" || c == "tap") {
        std::vector<Vec2> pts;
        std::optional<float> secs;
        if (auto err = readTargets(e_, a, 1, pts, secs); !err.empty()) return err;
        if (pts.size() != 1 || secs) return c + " needs one target";
        if (c == "move") move(pts[0]);
        else down(pts[0]);
        frames(1);
        if (c == "tap") { up(); frames(1); }
        return "";
    }
    if (c == "release") { up(); frames(1); return ""; }
    if (c == "drag" || c == "path") {
        std::vector<Vec2> pts;
        std::optional<float> secs;
        if (auto err = readTargets(e_, a, 1, pts, secs); !err.empty()) return err;
        if (pts.size() < 2 || (c == "drag" && pts.size() != 2)) return c + " needs " + (c == "drag" ? "two targets" : "at least two targets");
        glide(pts, secs.value_or(0.5f * float(pts.size() - 1)));
        return "";
    }
    if (c == "click" && need(1)) {
        SceneObject* o = e_.find(a[1]);
        UiButton* b = o ? o->get<UiButton>() : nullptr;
        if (!b) return "no control at \"" + a[1] + "\"";
        if (!o->activeInHierarchy()) return "control \"" + a[1] + "\" is hidden";
        down(b->rect().center());
        frames(1);
        up();
        frames(1);
        return "";
    }
    if (c == "back") { p_.pushBack(); frames(1); return ""; }
    if (c == "network" && need(1)) {
        auto n = asNumber(a[1]);
        if (!n || *n < 0 || *n > 2) return "network needs 0, 1 or 2";
        e_.setNetworkOverride(int(*n));
        return "";
    }
    if (c == "expect" && need(1)) return expect(a);
    if (c == "screenshot" && need(1)) {
        std::error_code ignored;  // a missing folder is made; any other fault shows in the save
        std::filesystem::create_directories(std::filesystem::path(a[1]).parent_path(), ignored);
        return e_.renderer().savePng(e_.lastFrame(), a[1]) ? "" : "could not write " + a[1];
    }
    if (c == "dump" && need(1)) {
        std::string err;
        return dumpState(e_, a[1], err) ? "" : err;
    }
    if (const ScriptCommand* cmd = findScriptCommand(c)) return (*cmd)(e_, Args(a.begin() + 1, a.end()));
    return "unknown command";
}

std::string rest(const Args& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

std::string Runner::expect(const Args& a) {
    const std::string& what = a[1];
    auto obj = [&](SceneObject*& o) -> std::string {
        if (a.size() < 3) return "needs an object path";
        o = e_.find(a[2]);
        return o ? "" : "no object at \"" + a[2] + "\"";
    };
    SceneObject* o = nullptr;
    if (what == "scene" && a.size() == 3) {
        int want = int(asNumber(a[2]).value_or(-1));
        return e_.activeScene() == want ? "" : "scene is " + std::to_string(e_.activeScene());
    }
    if (what == "active" && a.size() == 4) {
        if (a[3] == "false" && !e_.find(a[2])) return "";
        if (auto err = obj(o); !err.empty()) return err;
        bool want = a[3] == "true";
        return o->activeInHierarchy() == want ? "" : std::string("it is ") + (want ? "hidden" : "shown");
    }
    if (what == "hitbox" && a.size() == 4) {
        if (auto err = obj(o); !err.empty()) return err;
        auto* hb = o->get<HitBox>();
        if (!hb) return "it has no HitBox";
        bool want = a[3] == "on";
        return hb->enabled == want ? "" : std::string("its HitBox is ") + (hb->enabled ? "on" : "off");
    }
    if (what == "setting" && a.size() == 4) {
        auto& s = e_.settings();
        if (a[3] == "absent") return s.HasKey(a[2]) ? "it holds " + std::to_string(s.GetInt(a[2])) : "";
        if (!s.HasKey(a[2])) return "it is absent";
        auto want = asNumber(a[3]);
        return want && s.GetInt(a[2]) == int(*want) ? "" : "it holds " + std::to_string(s.GetInt(a[2]));
    }
    if ((what == "log" || what == "nolog") && a.size() >= 3) {
        bool has = e_.log().contains(rest(a, 2));
        if (what == "log") return has ? "" : "no such log line";
        return has ? "the line was logged" : "";
    }
    if (what == "position" && (a.size() == 5 || a.size() == 6)) {
        if (auto err = obj(o); !err.empty()) return err;
        float tol = a.size() == 6 ? asNumber(a[5]).value_or(0.01f) : 0.01f;
        Vec3 p = o->position();
        auto x = asNumber(a[3]), y = asNumber(a[4]);
        if (!x || !y) return "needs X Y";
        if (std::fabs(p.x - *x) <= tol && std::fabs(p.y - *y) <= tol) return "";
        std::ostringstream s;
        s << "it is at " << p.x << " " << p.y;
        return s.str();
    }
    if (what == "rotation" && (a.size() == 4 || a.size() == 5)) {
        if (auto err = obj(o); !err.empty()) return err;
        auto z = asNumber(a[3]);
        if (!z) return "needs Z degrees";
        float tol = a.size() == 5 ? asNumber(a[4]).value_or(0.01f) : 0.01f;
        float got = o->rotation().z;
        if (std::fabs(wrapDegrees(got - *z)) <= tol) return "";
        std::ostringstream s;
        s << "it is turned " << got;
        return s.str();
    }
    if (what == "layer" && a.size() == 4) {
        if (auto err = obj(o); !err.empty()) return err;
        const std::string* layer = nullptr;
        if (auto* sv = o->get<SpriteView>()) layer = &sv->sortingLayer;
        else if (auto* canvas = o->get<UiCanvas>()) layer = &canvas->sortingLayer;
        if (!layer) return "it has no SpriteView or UiCanvas";
        return *layer == a[3] ? "" : "it is on " + *layer;
    }
    if ((what == "tint" || what == "drawing") && a.size() == 4) {
        if (auto err = obj(o); !err.empty()) return err;
        auto* sv = o->get<SpriteView>();
        if (!sv) return "it has no SpriteView";
        if (what == "drawing")
            return sv->drawing == (a[3] == "true") ? "" : std::string("it is ") + (sv->drawing ? "drawn" : "not drawn");
        std::string want = "#" + a[3];  // written without its '#', which starts a comment
        for (char& ch : want) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (want.size() == 7) want += "FF";
        return hex(sv->tint) == want ? "" : "it is tinted " + hex(sv->tint);
    }
    if (what == "text" && a.size() >= 4) {
        if (auto err = obj(o); !err.empty()) return err;
        auto* t = o->get<UiText>();
        if (!t) return "it has no UiText";
        return t->text == rest(a, 3) ? "" : "it says \"" + t->text + "\"";
    }
    if (what == "sound" && a.size() == 3) {
        auto* audio = dynamic_cast<HeadlessAudio*>(&e_.audio());
        if (!audio) return "no recorded audio";
        for (auto& p : audio->played())
            if (p.clip == a[2]) return "";
        return "it was never played";
    }
    if (what == "count" && a.size() == 4) {
        auto want = asNumber(a[3]);
        if (!want) return "needs a number";
        int n = 0;
        e_.forEachObject([&](SceneObject& x) { n += x.name() == a[2] && !x.destroyed(); });
        return n == int(*want) ? "" : "there are " + std::to_string(n);
    }
    if (what == "timescale" && a.size() == 3) {
        auto want = asNumber(a[2]);
        if (!want) return "needs a number";
        float now = e_.time().timeScale;
        return std::fabs(now - *want) < 1e-6f ? "" : "it is " + std::to_string(now);
    }
    if (what == "url" && a.size() == 3) {
        for (auto& u : p_.opened())
            if (u == a[2]) return "";
        return "it was never opened";
    }
    if (const ScriptCommand* cmd = findScriptCommand("expect " + what)) return (*cmd)(e_, Args(a.begin() + 2, a.end()));
    return "unknown expectation";
}

Args split(const std::string& line) {
    Args out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

ScriptResult runScript(Engine& engine, HeadlessPlatform& platform, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {false, file.string() + ": cannot be opened"};
    Runner r(engine, platform);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        Args a = split(hash == std::string::npos ? line : line.substr(0, hash));
        if (a.empty()) continue;
        std::string why = r.run(a);
        if (!why.empty()) return {false, file.string() + ":" + std::to_string(number) + ": " + line + ": " + why};
        if (engine.quitting()) break;
    }
    return {};
}

bool dumpState(Engine& engine, const std::filesystem::path& file, std::string& error) {
    nlohmann::json j = stateJson(engine);
    auto& sounds = j["sounds"] = nlohmann::json::array();
    if (auto* audio = dynamic_cast<HeadlessAudio*>(&engine.audio()))
        for (auto& p : audio->played()) sounds.push_back(p.clip);
    std::ofstream out(file);
    if (!out) { error = "cannot write " + file.string(); return false; }
    out << j.dump(1) << "\n";
    return bool(out);
}

}  // namespace thimble
