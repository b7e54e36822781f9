#pragma once
// Authored animation: keyframed clips of child transforms and tints, played while
// the player is enabled. A trigger plays the clip of that name, then the clip's `next`.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

struct AnimationTrack {
    void fields(Fields& f);               // keys are written [time, value] or [time, x, y]
    std::string target;                   // child path below the animated object; "" is the object
    std::string property;                 // "position", "rotation", "scale", "alpha", "active"
    std::vector<std::pair<float, Vec2>> keys;  // time, value (x only for one-value properties), in time order
};

struct AnimationClip {
    void fields(Fields& f);
    std::string name;
    float length = 1;
    bool loop = true;
    std::string next;                     // clip to continue with when a one-shot ends
    std::vector<AnimationTrack> tracks;
};

class AnimationPlayer : public Component {
public:
    THIMBLE_TYPE(AnimationPlayer)
    void fields(Fields& f) override;
    std::optional<FieldFault> validate() const override;  // every track's target is a child
    void start() override;                     // puts the first pose on show before the first drawing
    void update() override;
    void SetTrigger(const std::string& name);  // plays that clip from its start
    const std::string& currentClip() const { return current_; }

    std::vector<AnimationClip> clips;
    std::string clip;                     // the clip played first

private:
    const AnimationClip* find(const std::string& name) const;
    void apply(const AnimationClip& c, float t);
    std::string current_;
    float time_ = 0;
};

}  // namespace thimble
