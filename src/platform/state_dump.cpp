/*
 * Gathers a snapshot of the running game into one JSON object by walking the engine's objects,
 * then adding the settings and the log. Tints go through hex, so they compare as plain text.
 */
#include "platform/state_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/hit_box.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

nlohmann::json stateJson(Engine& engine) {
    nlohmann::json j;
    j["scene"] = engine.activeScene();
    auto& objects = j["objects"] = nlohmann::json::array();
    engine.forEachObject([&](SceneObject& o) {
        nlohmann::json e;
        e["path"] = o.path();
        e["active"] = o.activeSelf();
        Vec3 p = o.position(), r = o.rotation(), s = o.localScale();
        e["position"] = {p.x, p.y, p.z};
        e["rotation"] = {r.x, r.y, r.z};
        e["scale"] = {s.x, s.y, s.z};
        // The keys for hit box, sprite and text exist only on objects that have the component, so
        // a reader must test for them first.
        if (auto* hb = o.get<HitBox>()) {
            Box b = hb->bounds();
            e["hitbox"] = {{"enabled", hb->enabled}, {"min", {b.min.x, b.min.y}}, {"max", {b.max.x, b.max.y}}};
        }
        if (auto* sv = o.get<SpriteView>()) {
            e["tint"] = hex(sv->tint);
            e["layer"] = sv->sortingLayer;
        }
        if (auto* t = o.get<UiText>()) e["text"] = t->text;
        objects.push_back(std::move(e));
    });
    j["settings"] = engine.settings().values();
    auto& log = j["log"] = nlohmann::json::array();
    for (auto& l : engine.log().lines()) log.push_back((l.level == LogLevel::Error ? "error: " : "") + l.text);
    return j;
}

// Each channel is clamped to 0..1 and rounded to the nearest of 0..255, so 0.5 becomes 127.5, then
// 128, written as 80. The clamp also keeps every channel at two digits.
std::string hex(Rgba c) {
    char buf[16];
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

}  // namespace thimble
