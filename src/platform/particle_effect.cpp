/*
 * Runs bursts and streams of particles in world space. Play() throws the burst at once and arms
 * the stream; update() then adds the stream's share for the frame, moves the particles and drops
 * those that have reached the end of their life. Play() leaves living particles alone, so quick
 * replays overlap.
 */
#include "platform/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(ParticleEffect);

namespace {
float uniform(float a, float b) { return engine().effectsRandom().uniform(a, b); }
}  // namespace

void ParticleEffect::start() {
    if (playOnStart) Play();
}

void ParticleEffect::onContactBegin(Component&, Component&) {
    if (playOnContact) Play();
}

void ParticleEffect::Play() {
    ++plays_;
    emitting_ = duration > 0 && rate > 0;
    emitTime_ = 0;
    emitCarry_ = 0;
    emit(burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::emit(int n) {
    // Read once per call as a world position, so particles already out do not follow the object
    // when it moves.
    Vec2 origin = object().position().xy();
    for (int i = 0; i < n; ++i) {
        Particle p;
        float a = uniform(angle.x, angle.y) * 3.14159265f / 180.0f;
        float v = uniform(speed.x, speed.y);
        p.pos = origin + Vec2{uniform(-spread.x, spread.x), uniform(-spread.y, spread.y)};
        p.vel = {std::cos(a) * v, std::sin(a) * v};
        p.life = uniform(lifetime.x, lifetime.y);
        p.size = uniform(size.x, size.y);
        p.rotation = uniform(0, 360);
        p.spin = uniform(-spin, spin);
        p.color = colors.empty() ? Rgba{} : colors[size_t(engine().effectsRandom().range(0, int(colors.size())))];
        p.sprite = sprites.empty() ? 0 : engine().effectsRandom().range(0, int(sprites.size()));
        particles_.push_back(p);
    }
}

void ParticleEffect::update() {
    float dt = engine().time().deltaTime;
    if (emitting_) {
        emitTime_ += dt;
        emitCarry_ += rate * dt;
        // Only whole particles are emitted and the fraction waits. At rate 20 and a dt of 0.016
        // the carry runs 0.32, 0.64, 0.96, 1.28, so the fourth frame emits one and keeps 0.28.
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        emit(n);
        if (emitTime_ >= duration) emitting_ = false;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace thimble
