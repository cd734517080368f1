#include "platform/camera/CameraBrain.h"

#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/data/Registry.h"
#include "platform/scene/Transform.h"

namespace platform::camera {

NL_REGISTER_COMPONENT(CameraBrain) {
    t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime);
    t.Field("defaultBlendEase", &CameraBrain::defaultBlendEase);
    t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

float CameraBrain::blendProgress() const {
    if (!state_.blending || state_.blendDuration <= 0) return 1;
    return std::min(1.0f, state_.blendElapsed / state_.blendDuration);
}

namespace {

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
    CameraPose out;
    out.position = a.position * (1.0f - t) + b.position * t;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = a.fieldOfView * (1.0f - t) + b.fieldOfView * t;
    return out;
}

bool Finite(const CameraPose& p) {
    return math::IsFinite(p.position) && math::IsFinite(p.rotation) && std::isfinite(p.fieldOfView) &&
           p.fieldOfView > 0 && p.fieldOfView < 180;
}

}  // namespace

void DriveBrain(BrainState& s, const BrainSettings& settings, VirtualCamera* liveNow, Camera& camera, float dt) {
    if (!liveNow) {
        // Nothing to show: the camera keeps the pose it has (game code may
        // place it by hand), and the next live camera blends in from there.
        s.live = nullptr;
        s.blending = false;
        return;
    }

    if (liveNow != s.live.get()) {
        VirtualCamera* previous = s.live.get();
        if (s.hasOutput) {
            // Blend from what is on screen now. The outgoing camera is followed
            // while it stays enabled, unless we were already mid-blend (then
            // the on-screen pose is frozen and blended away from).
            float duration = liveNow->blendTime >= 0 ? liveNow->blendTime : settings.defaultBlendTime;
            if (!std::isfinite(duration) || duration < 0) duration = 0;
            s.fromPose = camera.pose();
            s.from = (previous && previous->isActiveAndEnabled() && !s.blending) ? previous : nullptr;
            s.blendDuration = duration;
            s.blendElapsed = 0;
            s.blendEase = liveNow->blendTime >= 0 ? liveNow->blendEase : settings.defaultBlendEase;
            s.blending = duration > 0;
        }
        s.live = liveNow;
    } else if (s.blending && std::isfinite(dt) && dt > 0) {
        s.blendElapsed += dt;
    }

    const CameraPose target = liveNow->State();
    CameraPose out = target;
    if (s.blending) {
        if (VirtualCamera* from = s.from.get(); from && from->isActiveAndEnabled()) s.fromPose = from->State();
        if (s.blendElapsed >= s.blendDuration) {
            s.blending = false;  // lands on the target exactly
        } else {
            out = Mix(s.fromPose, target, tween::Evaluate(s.blendEase, s.blendElapsed / s.blendDuration));
        }
    }
    if (!Finite(out)) return;  // never hand a broken pose to the camera

    Transform& t = camera.transform();
    t.SetPosition(out.position);
    t.SetRotation(out.rotation);
    camera.fieldOfView = out.fieldOfView;
    s.output = out;
    s.hasOutput = true;
}

}  // namespace platform::camera
