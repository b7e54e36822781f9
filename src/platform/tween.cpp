/*
 * Animates floats of scene objects, sprites and UI images from a start value read when the tween
 * is made to a given end. The factories reduce their type to at most four floats and a closure
 * that writes them back, and hand both to `add`, which queues the tween in `fresh_`. `step` moves
 * the queue into `tweens_`, advances the tweens there, writes their values, runs completions and
 * drops what has finished. Nothing moves or completes outside `step`, so options chained on the
 * returned reference take effect before the first value is written.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tweeny/tweeny.h>

#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

namespace {
// Maps progress 0..1 to eased progress 0..1; OutQuad starts fast and slows down, so 0.5 gives
// 0.75.
float eased(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return tweeny::easing::linear.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
    }
    return t;
}
}  // namespace

// `n` may be at most 4, the room in `from_`, `to_` and the buffer in `step`. Each Tween has its
// own heap allocation, so the returned reference survives growth of the vectors and the move
// between them, but ends when the tween is erased.
Tween& Tweens::add(SceneObject& obj, int n, const float* from, const float* to, float seconds,
                   std::function<void(const float*)> apply) {
    auto t = std::make_unique<Tween>();
    t->target_ = ObjRef(obj);
    t->duration_ = std::max(0.0f, seconds);
    t->components_ = n;
    std::copy(from, from + n, t->from_);
    std::copy(to, to + n, t->to_);
    t->apply_ = std::move(apply);
    fresh_.push_back(std::move(t));
    return *fresh_.back();
}

Tween& Tweens::vec3(SceneObject& obj, Vec3 from, Vec3 to, float seconds, void (SceneObject::*set)(Vec3)) {
    float f[3]{from.x, from.y, from.z}, t[3]{to.x, to.y, to.z};
    SceneObject* o = &obj;
    return add(obj, 3, f, t, seconds, [o, set](const float* v) { (o->*set)({v[0], v[1], v[2]}); });
}

Tween& Tweens::move(SceneObject& obj, Vec3 to, float seconds) {
    return vec3(obj, obj.position(), to, seconds, &SceneObject::setPosition);
}

Tween& Tweens::localMove(SceneObject& obj, Vec3 to, float seconds) {
    return vec3(obj, obj.localPosition(), to, seconds, &SceneObject::setLocalPosition);
}

Tween& Tweens::rotate(SceneObject& obj, Vec3 to, float seconds) {
    // The end may leave the usual range of angles: from 350 to 10 the shortest way is +20, so the
    // tween runs to 370 instead of back through 180.
    Vec3 r = obj.rotation();
    // Travel the shortest way round on every axis.
    Vec3 end{r.x + wrapDegrees(to.x - r.x), r.y + wrapDegrees(to.y - r.y), r.z + wrapDegrees(to.z - r.z)};
    return vec3(obj, r, end, seconds, &SceneObject::setRotation);
}

Tween& Tweens::scale(SceneObject& obj, Vec3 to, float seconds) {
    return vec3(obj, obj.localScale(), to, seconds, &SceneObject::setLocalScale);
}

Tween& Tweens::color(SpriteView& sprite, Rgba to, float seconds) {
    Rgba c = sprite.tint;
    float f[4]{c.r, c.g, c.b, c.a}, t[4]{to.r, to.g, to.b, to.a};
    SpriteView* s = &sprite;
    return add(sprite.object(), 4, f, t, seconds, [s](const float* v) { s->tint = {v[0], v[1], v[2], v[3]}; });
}

Tween& Tweens::color(UiImage& image, Rgba to, float seconds) {
    Rgba c = image.color;
    float f[4]{c.r, c.g, c.b, c.a}, t[4]{to.r, to.g, to.b, to.a};
    UiImage* s = &image;
    return add(image.object(), 4, f, t, seconds, [s](const float* v) { s->color = {v[0], v[1], v[2], v[3]}; });
}

Tween& Tweens::fade(SpriteView& sprite, float alpha, float seconds) {
    float f[1]{sprite.tint.a}, t[1]{alpha};
    SpriteView* s = &sprite;
    return add(sprite.object(), 1, f, t, seconds, [s](const float* v) { s->tint.a = v[0]; });
}

Tween& Tweens::drawSize(SpriteView& sprite, Vec2 to, float seconds) {
    float f[2]{sprite.size().x, sprite.size().y}, t[2]{to.x, to.y};
    SpriteView* s = &sprite;
    return add(sprite.object(), 2, f, t, seconds, [s](const float* v) { s->setSize({v[0], v[1]}); });
}

Tween& Tweens::value(SceneObject& obj, float from, float to, float seconds, std::function<void(float)> apply) {
    float f[1]{from}, t[1]{to};
    return add(obj, 1, f, t, seconds, [apply = std::move(apply)](const float* v) { apply(v[0]); });
}

void Tweens::step(float dt) {
    // Tweens made during this step (in completions) start moving next frame.
    for (auto& t : fresh_) tweens_.push_back(std::move(t));
    fresh_.clear();
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        SceneObject* target = t.target_.get();
        // This must come before `apply_`, whose closure holds a raw pointer to the object or its
        // component.
        if (!target || target->destroyed()) { t.finished_ = true; continue; }
        t.elapsed_ += dt;
        // A zero duration finishes on its first step without dividing by zero.
        float p = t.duration_ <= 0 ? 1.0f : std::min(1.0f, t.elapsed_ / t.duration_);
        float k = p >= 1.0f ? 1.0f : eased(t.ease_, p);
        float v[4];
        for (int c = 0; c < t.components_; ++c) {
            // From 10 to 20 over 2 seconds, 0.5 seconds in: p is 0.25, OutQuad gives 0.4375 and
            // the value is 14.375, or 14 with snap.
            v[c] = t.from_[c] + (t.to_[c] - t.from_[c]) * k;
            if (t.snap_) v[c] = std::round(v[c]);
        }
        t.apply_(v);
        if (p >= 1.0f) {
            t.finished_ = true;
            if (t.done_) {
                // The end value is already written when this runs. Moving the function out first
                // keeps it alive if it sets a new `onComplete` on the same tween.
                auto done = std::move(t.done_);
                done();
            }
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished_; });
}

}  // namespace thimble
