#pragma once
// Tweens of scene objects towards a target over seconds of scaled game time.
// Shape kept from tweeny: tweens.move(obj, to, 1.0f).linear().snap().onComplete(fn).
// The default ease is ease-out quadratic. A tween is never cancelled; one whose object
// is destroyed ends silently, without its completion.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace thimble {

class SpriteView;
class UiImage;

enum class Ease { Linear, OutQuad };
constexpr Ease kDefaultEase = Ease::OutQuad;

class Tween {
public:
    Tween& linear() { ease_ = Ease::Linear; return *this; }
    Tween& snap(bool on = true) { snap_ = on; return *this; }  // whole units only
    Tween& onComplete(std::function<void()> fn) { done_ = std::move(fn); return *this; }
    bool finished() const { return finished_; }

private:
    friend class Tweens;
    ObjRef target_;
    float duration_ = 0, elapsed_ = 0;
    Ease ease_ = kDefaultEase;
    bool snap_ = false, finished_ = false;
    int components_ = 3;
    float from_[4]{}, to_[4]{};
    std::function<void(const float*)> apply_;
    std::function<void()> done_;
};

class Tweens {
public:
    Tween& move(SceneObject& obj, Vec3 to, float seconds);       // world position
    Tween& localMove(SceneObject& obj, Vec3 to, float seconds);  // local position
    Tween& rotate(SceneObject& obj, Vec3 to, float seconds);     // Euler, the shortest way
    Tween& scale(SceneObject& obj, Vec3 to, float seconds);      // local scale
    Tween& color(SpriteView& sprite, Rgba to, float seconds);    // tint
    Tween& color(UiImage& image, Rgba to, float seconds);
    Tween& fade(SpriteView& sprite, float alpha, float seconds); // tint alpha only
    Tween& drawSize(SpriteView& sprite, Vec2 to, float seconds);
    // A tween of a plain value, for anything else; `obj` bounds its life.
    Tween& value(SceneObject& obj, float from, float to, float seconds, std::function<void(float)> apply);

    void step(float dt);          // advances every running tween and runs completions
    size_t running() const { return tweens_.size() + fresh_.size(); }
    void clear() { tweens_.clear(); fresh_.clear(); }

private:
    Tween& vec3(SceneObject& obj, Vec3 from, Vec3 to, float seconds, void (SceneObject::*set)(Vec3));
    Tween& add(SceneObject& obj, int n, const float* from, const float* to, float seconds,
               std::function<void(const float*)> apply);
    std::vector<std::unique_ptr<Tween>> tweens_, fresh_;
};

}  // namespace thimble
