#pragma once
// Plays a body piece of a sewing-machine scene: the finger that puts a given stitch point
// under the needle, and what a seam segment shows. Shared by the two stitching scenes' tests.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ads_script.h"
#include "frame/game_controller.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/animation_player.h"
#include "platform/hit_box.h"
#include "platform/particle_effect.h"
#include "platform/sprite_view.h"
#include "support/shared_state.h"
#include "support/test_engine.h"

namespace thimble::test {

class SewingScene {
public:
    SewingScene() = default;
    SewingScene(TestEngine& t, std::string piecePath) : t_(&t), path_(std::move(piecePath)) {}

    SceneObject& piece() const { return present(t_->find(path_), path_); }
    int segments() const { return piece().childCount(); }
    SceneObject& segment(int c) const { return present(piece().child(c), path_ + " segment " + std::to_string(c)); }
    SpriteView& line(int c) const { return present(present(segment(c).child(0), "a line").get<SpriteView>(), "a line's SpriteView"); }
    bool lineDrawn(int c) const { return line(c).drawing; }
    HitBox& point(int c) const { return present(present(segment(c).child(1), "a point").get<HitBox>(), "a point's HitBox"); }
    bool open(int c) const { return point(c).enabled; }
    float spacing() const { return std::fabs(point(1).bounds().center().x - point(0).bounds().center().x); }
    SceneObject& needle() const { return present(t_->find("Machine/Needle"), "Machine/Needle"); }
    bool needleRunning() const { return present(needle().get<AnimationPlayer>(), "the needle's AnimationPlayer").enabled; }
    bool overNeedle(int c) const { return point(c).bounds().intersects(present(needle().get<HitBox>(), "the needle's HitBox").bounds()); }

    // Presses on the piece and holds it.
    void pickUp() {
        t_->press(piece().get<HitBox>()->bounds().center());
        t_->frames(1);
    }
    // Moves the held piece so that stitch point c lies `ahead` units right of the needle's centre.
    void moveOver(int c, float ahead = 0) {
        Vec2 offset = point(c).bounds().center() - piece().position().xy();
        t_->moveTo(present(needle().get<HitBox>(), "the needle's HitBox").bounds().center() - offset + Vec2{ahead, 0});
        t_->frames(1);
    }
    void sewAll() {
        for (int c = 0; c < segments(); ++c) moveOver(c);
    }

private:
    TestEngine* t_ = nullptr;
    std::string path_;
};

inline bool sewingLoopPlaying(TestEngine& t) {
    std::vector<std::string> loops = t.audio().looping();
    return std::find(loops.begin(), loops.end(), "other_4.ogg") != loops.end();
}

// SoundPartilce(true, (0, 0)): one of the step chimes 2-7, with the effect of the same index at (0, 0).
inline bool playedStepCelebration(TestEngine& t) {
    GameManager* gm = GameManager::Instance();
    for (int r = 2; r < 8; ++r) {
        if (t.playedCount("task_" + std::to_string(r) + ".ogg") == 0) continue;
        const ParticleEffect* effect = gm ? gm->paricleSystem[r].get() : nullptr;
        if (effect && effect->plays() > 0 && effect->object().position() == Vec3{0, 0, 0}) return true;
    }
    return false;
}

// SoundPartilce(false, (0, 0)): the finish fanfare, effect 11 at (0, 0) and praise 11.
inline bool playedFinishCelebration(TestEngine& t) {
    GameManager* gm = GameManager::Instance();
    const ParticleEffect* effect = gm ? gm->paricleSystem[11].get() : nullptr;
    return t.playedCount("task_0.ogg") > 0 && t.playedCount("praise_11.ogg") > 0 && effect && effect->plays() > 0 &&
           effect->object().position() == Vec3{0, 0, 0};
}

}  // namespace thimble::test
