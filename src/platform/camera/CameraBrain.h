#pragma once
// Drives a Camera from the virtual cameras: each frame, after LateUpdate, it
// picks the live virtual camera and writes its pose and field of view into the
// camera's transform and lens, blending from the previously shown pose over
// the blend time.
//
// Which one is live: the enabled virtual camera enabled most recently; among
// cameras enabled in the same frame (a scene loading several at once), the
// higher priority, then the later one. Disabling the live camera hands over to
// the next in that order — the one enabled before it — with a blend.
//
// Put one on the main camera to choose its settings; a main camera without one
// is driven with the default settings.
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Easing.h"

namespace platform::camera {

// The state of one brain, shared by the component and the camera system's
// stand-in for a main camera that has no brain component.
struct BrainState {
    Ref<VirtualCamera> live;
    bool hasOutput = false;  // false until a virtual camera was first shown
    CameraPose output;

    bool blending = false;
    Ref<VirtualCamera> from;  // followed while it stays enabled, else frozen
    CameraPose fromPose;
    float blendDuration = 0;
    float blendElapsed = 0;
    tween::Ease blendEase = tween::Ease::InOutSine;
};

struct BrainSettings {
    float defaultBlendTime = 2;  // seconds; 0 = cut
    tween::Ease defaultBlendEase = tween::Ease::InOutSine;
    bool ignoreTimeScale = false;  // blends keep running while the game is paused
};

class CameraBrain : public Component {
public:
    float defaultBlendTime = 2;
    tween::Ease defaultBlendEase = tween::Ease::InOutSine;
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return state_.live.get(); }
    bool isBlending() const { return state_.blending; }
    // 0..1 through the current blend (1 when not blending).
    float blendProgress() const;
    // The pose written into the camera this frame.
    const CameraPose& output() const { return state_.output; }

    BrainSettings settings() const { return {defaultBlendTime, defaultBlendEase, ignoreTimeScale}; }
    BrainState& state() { return state_; }

private:
    BrainState state_;
};

// One frame of a brain: picks the live camera from `liveNow`, moves the blend
// on by dt and writes the result into `camera`. Used by the camera system.
void DriveBrain(BrainState& state, const BrainSettings& settings, VirtualCamera* liveNow, Camera& camera,
                float dt);

}  // namespace platform::camera
