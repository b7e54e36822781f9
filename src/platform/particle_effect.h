#pragma once
// A particle effect: bursts and streams of small sprites (stars, confetti, steam).
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/registry.h"
#include "platform/sorting_layer.h"

namespace thimble {

struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, size = 0.2f, rotation = 0, spin = 0;
    Rgba color;
    int sprite = 0;
};

class ParticleEffect : public Component {
public:
    THIMBLE_TYPE(ParticleEffect)
    void fields(Fields& f) override {
        f("sprites", sprites, Asset::Sprite);
        f("colors", colors);
        f("burst", burst, within(0, kMaxBurst));
        f("rate", rate, within(0, kMaxBurst));
        f("duration", duration, within(0, 60));
        f("lifetime", lifetime, within(0, 60));
        f("speed", speed);
        f("angle", angle);
        f("gravity", gravity);
        f("size", size, atLeast(0));
        f("endSize", endSize, atLeast(0));
        f("spin", spin);
        f("spread", spread);
        f("fade", fade);
        f("layer", sortingLayer);
        f("order", order);
        f("playOnStart", playOnStart);
        f("playOnContact", playOnContact);
    }
    std::optional<FieldFault> validate() const override { return sortingLayerFault(sortingLayer); }
    static constexpr int kMaxBurst = 1000;  // particles at once, and per second, an effect may ask for
    void start() override;
    void update() override;
    // Plays when its object's HitBox begins touching another (a glitter stream as a tool lands).
    void onContactBegin(Component& mine, Component& other) override;
    void Play();                   // a burst, then `rate` per second for `duration`
    void Stop();                   // no new particles; those alive finish
    bool isPlaying() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int plays() const { return plays_; }

    std::vector<std::string> sprites{"particle_star.svg"};
    std::vector<Rgba> colors{{1, 0.79f, 0.24f, 1}};
    int burst = 20;
    float rate = 0;                // particles per second after the burst
    float duration = 0;            // seconds of emission after the burst
    Vec2 lifetime{0.6f, 1.0f};     // min, max seconds
    Vec2 speed{1.5f, 3.0f};        // min, max world units per second
    Vec2 angle{0, 360};            // emission directions in degrees
    float gravity = -3;            // world units per second squared along y
    Vec2 size{0.15f, 0.3f};        // min, max start size
    float endSize = 0.5f;          // size factor at the end of life
    float spin = 180;              // max degrees per second either way
    Vec2 spread{0, 0};             // half extent of the emission area
    bool fade = true;
    std::string sortingLayer = "Mold";
    int order = 100;
    bool playOnStart = false;
    bool playOnContact = false;

private:
    void emit(int n);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0, emitCarry_ = 0;
    int plays_ = 0;
};

}  // namespace thimble
