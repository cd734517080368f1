/*
 * Works out the pose a virtual camera asks for, in layers: UnobstructedPose places and aims it,
 * BasePose pulls it in through the collider, and State adds the shake. ResolveCollision has to run
 * earlier in the frame so that BasePose has a current result to apply. Enabling and disabling
 * report to the CameraSystem, which decides which camera is live.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraCollider.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/CameraSystem.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::camera {

NL_REGISTER_COMPONENT(VirtualCamera) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("followSpace", &VirtualCamera::followSpace);
    t.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("blendTime", &VirtualCamera::blendTime);
    t.Field("blendEase", &VirtualCamera::blendEase);
    t.Method("SetNoise", &VirtualCamera::SetNoise);
}

CameraPose VirtualCamera::UnobstructedPose() const {
    const Transform& own = transform();
    CameraPose p{own.position(), own.rotation(), fieldOfView};
    // Written as a negated range test so that NaN fails it too; 0, 180 and NaN all become 60.
    if (!(fieldOfView > 0.01f && fieldOfView < 179.0f)) p.fieldOfView = 60;

    const Transform* f = follow.get();
    if (f) {
        // With the target at (10, 0, 0) turned 180 degrees about y, an offset of (0, 0, -4) gives
        // (10, 0, 4) in Target space and (10, 0, -4) in World space.
        const Vec3 offset = followSpace == FollowSpace::Target ? f->rotation() * followOffset : followOffset;
        const Vec3 at = f->position() + offset;
        // A target with a NaN or infinite position leaves the camera at its own transform.
        if (math::IsFinite(at)) p.position = at;
    }
    if (const Transform* l = lookAt.get()) {
        // Measured from the position after following, so the follow step must stay above this one.
        const Vec3 dir = l->position() + lookAtOffset - p.position;
        // Standing on the look-at point leaves the aim as it was.
        if (math::IsFinite(dir) && glm::length(dir) > 1e-5f) p.rotation = math::LookRotation(dir, math::kUp);
    } else if (f && followSpace == FollowSpace::Target) {
        p.rotation = f->rotation();
    }
    return p;
}

CameraPose VirtualCamera::BasePose() const {
    CameraPose p = UnobstructedPose();
    // The follow target is the point the collider works from, so without one the position passes
    // through unchanged.
    if (const CameraCollider* c = Collider(); c && follow.get())
        p.position = c->Apply(follow.get()->position(), p.position);
    return p;
}

void VirtualCamera::ResolveCollision(float dt) {
    CameraCollider* c = Collider();
    const Transform* f = follow.get();
    if (!c || !f) return;
    // Sweeps towards the unobstructed position, not BasePose, so an earlier pull-in does not
    // shorten the next sweep.
    c->Resolve(f->position(), UnobstructedPose().position, dt);
}

CameraCollider* VirtualCamera::Collider() const {
    CameraCollider* c = GetComponent<CameraCollider>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

CameraPose VirtualCamera::State() const {
    CameraPose p = BasePose();
    if (const CameraNoise* n = Noise(); n && n->isActiveAndEnabled()) n->ApplyTo(p.position, p.rotation);
    return p;
}

// Unlike Collider, this also returns a disabled component, so callers that apply or advance the
// shake check that themselves.
CameraNoise* VirtualCamera::Noise() const { return GetComponent<CameraNoise>(); }

void VirtualCamera::SetNoise(float amplitudeGain, float frequencyGain) {
    CameraNoise* n = Noise();
    if (!n) n = gameObject().AddComponent<CameraNoise>();
    n->amplitudeGain = amplitudeGain;
    n->frequencyGain = frequencyGain;
}

bool VirtualCamera::isLive() const { return world().Facility<CameraSystem>().LiveVirtualCamera() == this; }

void VirtualCamera::OnEnable() {
    world().Facility<CameraSystem>().VirtualCameraEnabled(*this, world().time.frameCount);
}

void VirtualCamera::OnDisable() { world().Facility<CameraSystem>().VirtualCameraDisabled(*this); }

}  // namespace platform::camera
