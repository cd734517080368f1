#pragma once
// A virtual camera: a pose the real camera can be shown from. The brain on the
// main camera (CameraBrain) shows the live one — the virtual camera enabled
// most recently — and blends from the one shown before.
//
// Pose: with a `follow` target the camera sits at the target's position plus
// `followOffset` (in the target's own axes, so (0, 0, -4) is four units behind
// it, or in world axes with followSpace = World); without one it stays where
// its own transform is. Aim: with a `lookAt` target it looks at the target's
// position plus `lookAtOffset`; otherwise, when following in the target's
// axes it looks the way the target faces, else it keeps its own rotation.
// A CameraNoise on the same object shakes the result; a CameraCollider on it
// keeps a following camera out of walls.
#include "platform/camera/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Easing.h"

namespace platform::camera {

class CameraCollider;
class CameraNoise;

enum class FollowSpace { Target, World };

class VirtualCamera : public Component {
public:
    // Only breaks ties between cameras enabled in the same frame (a scene
    // loading several at once): the higher priority is live.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{0, 0, 0};
    FollowSpace followSpace = FollowSpace::Target;
    Vec3 lookAtOffset{0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    // Blend into this camera: seconds (negative = the brain's default; 0 = cut)
    // and curve.
    float blendTime = -1;
    tween::Ease blendEase = tween::Ease::InOutSine;

    // The pose this camera asks for this frame, shake included. Also written
    // to its own transform (without the shake) by the camera system, so its
    // object shows where it is.
    CameraPose State() const;
    // The pose without the shake (walls already kept out).
    CameraPose BasePose() const;
    // Sweeps for walls between the follow target and the camera; the camera
    // system does it once a frame, before the poses are read.
    void ResolveCollision(float dt);

    // The noise component on the same object, or null.
    CameraNoise* Noise() const;
    // The wall keeper on the same object when it is enabled, or null.
    CameraCollider* Collider() const;
    // Sets the shake gains; adds a CameraNoise when there is none yet.
    void SetNoise(float amplitudeGain, float frequencyGain);

    bool isLive() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose UnobstructedPose() const;
};

}  // namespace platform::camera

namespace platform::data {
template <class E>
struct EnumNames;
template <>
struct EnumNames<platform::camera::FollowSpace> {
    static constexpr std::array<const char*, 2> names{"Target", "World"};
};
}  // namespace platform::data
