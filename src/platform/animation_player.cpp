#include "platform/animation_player.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(AnimationPlayer);

namespace {
bool parseClip(const nlohmann::json& j, AnimationClip& c, std::string& why) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) { why = "each clip needs a \"name\""; return false; }
    c.name = j["name"].get<std::string>();
    c.length = j.value("length", 1.0f);
    c.loop = j.value("loop", true);
    c.next = j.value("next", std::string());
    if (c.length <= 0) { why = "clip \"" + c.name + "\" needs a positive length"; return false; }
    for (auto& tj : j.value("tracks", nlohmann::json::array())) {
        AnimationTrack t;
        t.target = tj.value("target", std::string());
        t.property = tj.value("property", std::string());
        if (t.property != "position" && t.property != "rotation" && t.property != "scale" &&
            t.property != "alpha" && t.property != "active") {
            why = "clip \"" + c.name + "\" has an unknown property \"" + t.property + "\"";
            return false;
        }
        for (auto& k : tj.value("keys", nlohmann::json::array())) {
            if (!k.is_array() || k.size() < 2 || !k[0].is_number() || !k[1].is_number()) {
                why = "clip \"" + c.name + "\" has a key that is not [time, value] or [time, x, y]";
                return false;
            }
            float x = k[1].get<float>();
            float y = k.size() > 2 && k[2].is_number() ? k[2].get<float>() : x;
            t.keys.push_back({k[0].get<float>(), {x, y}});
        }
        if (t.keys.empty()) { why = "clip \"" + c.name + "\" has a track without keys"; return false; }
        c.tracks.push_back(std::move(t));
    }
    return true;
}

Vec2 sample(const AnimationTrack& t, float time) {
    const auto& k = t.keys;
    if (time <= k.front().first) return k.front().second;
    for (size_t i = 1; i < k.size(); ++i) {
        if (time <= k[i].first) {
            float span = k[i].first - k[i - 1].first;
            float u = span > 0 ? (time - k[i - 1].first) / span : 1;
            u = u * u * (3 - 2 * u);  // smooth in and out between keys
            return k[i - 1].second + (k[i].second - k[i - 1].second) * u;
        }
    }
    return k.back().second;
}
}  // namespace

void AnimationPlayer::fields(Fields& f) {
    f("enabled", enabled);
    f("clip", clip);
    nlohmann::json j = nlohmann::json::array();
    f("clips", j);
    if (!j.is_array()) { f.invalid("clips", "must be a list of clips"); return; }
    clips.clear();
    for (auto& cj : j) {
        AnimationClip c;
        std::string why;
        if (!parseClip(cj, c, why)) { f.invalid("clips", why); return; }
        clips.push_back(std::move(c));
    }
}

const AnimationClip* AnimationPlayer::find(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void AnimationPlayer::SetTrigger(const std::string& name) {
    if (!find(name)) return;
    current_ = name;
    time_ = 0;
}

void AnimationPlayer::start() {
    if (current_.empty()) current_ = clip;
    if (const AnimationClip* c = find(current_)) apply(*c, time_);
}

void AnimationPlayer::update() {
    if (current_.empty()) current_ = clip;
    const AnimationClip* c = find(current_);
    if (!c) return;
    time_ += engine().time().deltaTime;
    if (time_ >= c->length) {
        if (c->loop) {
            time_ = std::fmod(time_, c->length);
        } else if (!c->next.empty() && find(c->next)) {
            apply(*c, c->length);
            current_ = c->next;
            time_ = 0;
            c = find(current_);
        } else {
            time_ = c->length;
        }
    }
    apply(*c, time_);
}

void AnimationPlayer::apply(const AnimationClip& c, float t) {
    for (auto& tr : c.tracks) {
        SceneObject* o = tr.target.empty() ? &object() : object().findChild(tr.target);
        if (!o) continue;
        Vec2 v = sample(tr, t);
        if (tr.property == "position") o->setLocalPosition({v.x, v.y, 0});
        else if (tr.property == "rotation") o->setLocalRotation({0, 0, v.x});
        else if (tr.property == "scale") o->setLocalScale({v.x, v.y, 1});
        else if (tr.property == "alpha") { if (auto* s = o->get<SpriteView>()) s->tint.a = v.x; }
        else if (tr.property == "active") o->SetActive(v.x >= 0.5f);
    }
}

}  // namespace thimble
