/*
 * Plays keyframed clips on an object and the children below it. Each update() moves the clock on,
 * settles which clip is current, and hands both to apply(), which samples the tracks and writes
 * transforms, tints and active flags. The current clip is held by name and looked up again on each
 * use, so no pointer into clips is kept between calls. Sampling relies on the time order that the
 * tracks' fields() checks.
 */
#include "platform/animation_player.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/sprite_view.h"

namespace thimble {

THIMBLE_COMPONENT(AnimationPlayer);

namespace {
// Needs at least one key; times outside the keys hold the first or last value. With value 0 at
// time 0 and 10 at time 2, time 0.5 gives u = 0.25, eased to 0.15625, so the result is 1.5625.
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

void AnimationTrack::fields(Fields& f) {
    f("target", target);
    f("property", property);
    std::vector<std::vector<float>> authored;
    f("keys", authored);
    if (property != "position" && property != "rotation" && property != "scale" && property != "alpha" &&
        property != "active")
        f.invalid("property", "expected \"position\", \"rotation\", \"scale\", \"alpha\" or \"active\", found \"" + property + "\"");
    if (authored.empty()) f.invalid("keys", "a track needs at least one key");
    keys.clear();
    for (const auto& k : authored) {
        if (k.size() != 2 && k.size() != 3) return f.invalid("keys", "each key is [time, value] or [time, x, y]");
        if (!keys.empty() && k[0] < keys.back().first) return f.invalid("keys", "keys must be in time order");
        // A single value fills both x and y, so a scale key [0, 2] scales evenly by 2.
        keys.push_back({k[0], {k[1], k.size() == 3 ? k[2] : k[1]}});
    }
}

void AnimationClip::fields(Fields& f) {
    f("name", name);
    f("length", length);
    f("loop", loop);
    f("next", next);
    f("tracks", tracks);
    if (name.empty()) f.invalid("name", "each clip needs a name");
    if (length <= 0) f.invalid("length", "a clip's length must be more than 0");
}

void AnimationPlayer::fields(Fields& f) {
    f("enabled", enabled);
    f("clip", clip);
    f("clips", clips);
    // An empty name passes, as it means no clip. This runs after the clips are read, so `next` may
    // name a later clip.
    auto known = [&](const std::string& name) { return name.empty() || find(name); };
    if (!known(clip)) f.invalid("clip", "no clip \"" + clip + "\" among the clips");
    for (size_t i = 0; i < clips.size(); ++i)
        if (!known(clips[i].next))
            f.invalid(("clips[" + std::to_string(i) + "].next").c_str(), "no clip \"" + clips[i].next + "\" among the clips");
}

std::optional<FieldFault> AnimationPlayer::validate() const {
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t k = 0; k < clips[i].tracks.size(); ++k) {
            const std::string& target = clips[i].tracks[k].target;
            if (!target.empty() && !object().findChild(target))
                return FieldFault{"clips[" + std::to_string(i) + "].tracks[" + std::to_string(k) + "].target",
                                  "no object \"" + target + "\" below this one"};
        }
    return std::nullopt;
}

const AnimationClip* AnimationPlayer::find(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// An unknown name leaves the current clip running, and the current clip's own name restarts it.
// The pose follows at the next update().
void AnimationPlayer::SetTrigger(const std::string& name) {
    if (!find(name)) return;
    current_ = name;
    time_ = 0;
}

void AnimationPlayer::start() {
    // A trigger that came before start() keeps its clip.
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
            // Keeps the overshoot: length 1 and time 2.5 go on from 0.5.
            time_ = std::fmod(time_, c->length);
        } else if (!c->next.empty() && find(c->next)) {
            // The last pose is written first, because the next clip may not animate the same
            // properties and they would stay short of their end values.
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
        if (!o || tr.keys.empty()) continue;
        // Values are eased before the 0.5 test, so "active" going from 0 to 1 switches on half way
        // between the keys.
        Vec2 v = sample(tr, t);
        if (tr.property == "position") o->setLocalPosition({v.x, v.y, 0});
        else if (tr.property == "rotation") o->setLocalRotation({0, 0, v.x});
        else if (tr.property == "scale") o->setLocalScale({v.x, v.y, 1});
        else if (tr.property == "alpha") { if (auto* s = o->get<SpriteView>()) s->tint.a = v.x; }
        else if (tr.property == "active") o->SetActive(v.x >= 0.5f);
    }
}

}  // namespace thimble
