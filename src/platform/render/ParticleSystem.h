#pragma once
// A particle effect reduced to what the game and the renderer need: on or
// off, how many particles are alive (emitted at `emissionRate` per second of
// game time, each living `startLifetime` seconds), and their look. The
// windowed renderer scatters that many sprites around the object; nothing
// here simulates single particles.
#include <deque>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform::render {

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;  // plays whenever the component becomes enabled
    bool looping = true;      // false: emits for `duration` seconds, then stops
    float duration = 5;
    float emissionRate = 10;  // particles per second
    int maxParticles = 1000;
    float startLifetime = 5;
    float startSize = 1;
    float startSpeed = 5;
    Color startColor = Color::White();

    void Play();
    // Stops emitting; live particles fade out over their lifetime.
    void Stop();
    // Stops emitting and removes every particle at once.
    void StopAndClear();
    void Pause();
    void Clear();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return isPlaying() && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || particleCount() > 0; }
    int particleCount() const { return alive_; }
    // Seconds since Play (game time).
    float time() const { return static_cast<float>(time_); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Advances by `dt` seconds of game time (Update calls it with the frame's step).
    void Simulate(float dt);

private:
    struct Batch {
        double born = 0;
        int count = 0;
    };
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double clock_ = 0;  // runs while not paused, for particle ages
    double carry_ = 0;  // fractional particles owed
    int alive_ = 0;
    std::deque<Batch> batches_;
};

}  // namespace platform::render
