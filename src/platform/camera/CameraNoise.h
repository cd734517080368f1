#pragma once
// A shake for the virtual camera on the same object, from Perlin noise: every
// axis wanders smoothly between −1 and 1 at its own frequency. The gains scale
// the whole profile, so game code raises them for a shock and sets them back:
// amplitudeGain scales how far (0 = still), frequencyGain how fast (0 =
// frozen in place).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform::camera {

class CameraNoise : public Component {
public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    // The profile at gains 1: position in scene units along the camera's own
    // axes, rotation in degrees of pitch, yaw and roll, frequency in Hz per axis.
    Vec3 positionAmplitude{0.02f, 0.02f, 0.02f};
    Vec3 rotationAmplitude{0.8f, 0.8f, 0.3f};
    Vec3 frequency{0.5f, 0.4f, 0.3f};
    int seed = 0;  // another seed, another (repeatable) pattern

    // Moves the noise on by dt seconds at the current frequency gain.
    void Advance(float dt);
    // The offsets at the current phase: position in camera axes, rotation as a
    // local turn applied after the aim. Zero unless amplitudeGain is above 0.
    Vec3 PositionOffset() const;
    Quat RotationOffset() const;
    // Applies both to a pose (position along `rotation`'s own axes).
    void ApplyTo(Vec3& position, Quat& rotation) const;

    void Awake() override;

private:
    double phase_ = 0;  // seconds of noise time travelled, frequency gain included
};

}  // namespace platform::camera
