/*
 * Counts particles in batches instead of tracking each one. Update passes the frame's step to
 * Simulate, which retires old batches and then adds new ones while emission is on. Play and Stop
 * set the flags it reads, and alive_ must stay equal to the sum of the batch counts. Enabling may
 * start the effect; disabling stops and empties it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::render {

void ParticleSystem::Play() {
    // Resuming keeps time_ and carry_, so the effect continues where it was.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    carry_ = 0;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    paused_ = false;
    playing_ = false;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Pause() {
    if (playing_ || alive_ > 0) paused_ = true;
}

void ParticleSystem::Clear() {
    batches_.clear();
    alive_ = 0;
    carry_ = 0;
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || !(dt > 0)) return;
    clock_ += dt;
    // Ages first, so a particle lives exactly its lifetime.
    const double life = std::max(0.0f, startLifetime);
    while (!batches_.empty() && clock_ - batches_.front().born >= life) {
        alive_ -= batches_.front().count;
        batches_.pop_front();
    }
    if (playing_ && emitting_) {
        double span = dt;
        if (!looping) {
            // Counts only the time left: with duration 5, time_ 4.9 and a step of 0.3, about 0.1
            // seconds emit.
            span = std::min<double>(dt, std::max(0.0, static_cast<double>(duration) - time_));
        }
        time_ += dt;
        carry_ += std::max(0.0f, emissionRate) * span;
        const int room = std::max(0, maxParticles - alive_);
        const int born = std::min(room, static_cast<int>(std::floor(carry_)));
        // Whole particles that found no room are dropped, not saved up. A carry of 2.7 leaves 0.7.
        carry_ -= std::floor(carry_);
        if (born > 0 && life > 0) {
            batches_.push_back({clock_, born});
            alive_ += born;
        }
        if (!looping && time_ >= duration) {
            emitting_ = false;
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(world().time.deltaTime); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { StopAndClear(); }

NL_REGISTER_COMPONENT(ParticleSystem) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Pause", &ParticleSystem::Pause);
    t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace platform::render
