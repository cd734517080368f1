#include "platform/camera/CameraNoise.h"

#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "platform/data/Registry.h"

namespace platform::camera {

NL_REGISTER_COMPONENT(CameraNoise) {
    t.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    t.Field("frequencyGain", &CameraNoise::frequencyGain);
    t.Field("positionAmplitude", &CameraNoise::positionAmplitude);
    t.Field("rotationAmplitude", &CameraNoise::rotationAmplitude);
    t.Field("frequency", &CameraNoise::frequency);
    t.Field("seed", &CameraNoise::seed);
}

namespace {

// One smooth wander in −1..1 per channel (0..2 position, 3..5 rotation). The
// noise repeats every 256 units, so the phase is wrapped there to keep float
// precision on long runs.
float Channel(double phase, float hz, int channel, int seed) {
    const double x = std::fmod(phase * static_cast<double>(hz), 256.0);
    const float y = 0.5f + 7.31f * static_cast<float>(channel);
    const float z = 0.5f + 3.17f * static_cast<float>(seed % 64);
    const float n = stb_perlin_noise3(static_cast<float>(x), y, z, 0, 0, 0);
    return std::isfinite(n) ? n : 0.0f;
}

}  // namespace

void CameraNoise::Awake() {
    // Different seeds start at different places along the noise as well.
    phase_ = 17.0 * static_cast<double>(seed % 16);
}

void CameraNoise::Advance(float dt) {
    const double step = static_cast<double>(dt) * static_cast<double>(frequencyGain);
    if (std::isfinite(step) && step > 0) phase_ += step;
}

Vec3 CameraNoise::PositionOffset() const {
    if (!(amplitudeGain > 0) || !std::isfinite(amplitudeGain)) return Vec3(0);
    Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = Channel(phase_, frequency[i], i, seed) * positionAmplitude[i] * amplitudeGain;
    return math::IsFinite(out) ? out : Vec3(0);
}

Quat CameraNoise::RotationOffset() const {
    if (!(amplitudeGain > 0) || !std::isfinite(amplitudeGain)) return Quat(1, 0, 0, 0);
    Vec3 euler;
    for (int i = 0; i < 3; ++i)
        euler[i] = Channel(phase_, frequency[i], 3 + i, seed) * rotationAmplitude[i] * amplitudeGain;
    // rotationAmplitude is (pitch, yaw, roll) = Euler (x, y, z).
    if (!math::IsFinite(euler)) return Quat(1, 0, 0, 0);
    return math::FromEuler(euler);
}

void CameraNoise::ApplyTo(Vec3& position, Quat& rotation) const {
    if (!(amplitudeGain > 0)) return;
    position += rotation * PositionOffset();
    rotation = glm::normalize(rotation * RotationOffset());
}

}  // namespace platform::camera
