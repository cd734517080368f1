/*
 * Decides each frame which virtual camera is shown and drives the real cameras to it. Components
 * enter and leave two lists through the enable and disable calls. LateFrame settles the shake,
 * wall and transform of the enabled virtual cameras first, then ranks them and hands the front one
 * to each brain, so the brains read finished poses. List entries are Refs that can turn null, so
 * readers test them before use.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

namespace platform::camera {

std::vector<Camera*> CameraSystem::cameras() const {
    std::vector<Camera*> out;
    for (const auto& r : cameras_)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<VirtualCamera*> CameraSystem::RankedVirtualCameras() const {
    std::vector<const VcamEntry*> live;
    for (const auto& e : vcams_)
        if (VirtualCamera* v = e.vcam.get(); v && v->isActiveAndEnabled()) live.push_back(&e);
    // Newest frame first; within a frame the higher priority, then the later enable.
    std::sort(live.begin(), live.end(), [](const VcamEntry* a, const VcamEntry* b) {
        // Frame 120 with priority 1 beats frame 100 with priority 50, because priority is compared
        // only when the frames are equal.
        if (a->frame != b->frame) return a->frame > b->frame;
        const int pa = a->vcam.get()->priority, pb = b->vcam.get()->priority;
        if (pa != pb) return pa > pb;
        return a->order > b->order;
    });
    std::vector<VirtualCamera*> out;
    out.reserve(live.size());
    for (const VcamEntry* e : live) out.push_back(e->vcam.get());
    return out;
}

VirtualCamera* CameraSystem::LiveVirtualCamera() const {
    const auto ranked = RankedVirtualCameras();
    return ranked.empty() ? nullptr : ranked.front();
}

void CameraSystem::CameraEnabled(Camera& camera) {
    // Removing first keeps one entry per camera and moves a camera enabled again to the end of the
    // list.
    CameraDisabled(camera);
    cameras_.emplace_back(camera);
}

void CameraSystem::CameraDisabled(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r.get() || r.get() == &camera; });
}

void CameraSystem::VirtualCameraEnabled(VirtualCamera& vcam, std::int64_t frame) {
    VirtualCameraDisabled(vcam);
    // The order number is new for each call, so no two entries compare equal and the ranking is
    // repeatable although std::sort is not stable.
    vcams_.push_back({Ref<VirtualCamera>(vcam), frame, nextOrder_++});
}

void CameraSystem::VirtualCameraDisabled(VirtualCamera& vcam) {
    std::erase_if(vcams_, [&](const VcamEntry& e) { return !e.vcam.get() || e.vcam.get() == &vcam; });
}

void CameraSystem::LateFrame(World& world) {
    const float dt = world.time.deltaTime;
    const float realDt = world.time.unscaledDeltaTime;

    for (const auto& e : vcams_) {
        VirtualCamera* v = e.vcam.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (CameraNoise* n = v->Noise(); n && n->isActiveAndEnabled()) n->Advance(dt);
        // Must come before BasePose below, which applies the collider to the position.
        v->ResolveCollision(dt);
        // Keep the virtual camera's own object where it looks from.
        if (v->follow.get() || v->lookAt.get()) {
            // The pose without shake is written back on purpose: a camera with only a look-at
            // target starts its next pose from this transform, so a written shake would add up
            // frame after frame.
            const CameraPose p = v->BasePose();
            v->transform().SetPosition(p.position);
            v->transform().SetRotation(p.rotation);
        }
    }

    // Null when no virtual camera is enabled, and passed on to DriveBrain as it is.
    VirtualCamera* live = LiveVirtualCamera();
    bool mainHasBrain = false;
    Camera* main = Camera::Main(world);
    for (Camera* c : cameras()) {
        CameraBrain* brain = c->GetComponent<CameraBrain>();
        if (!brain || !brain->isActiveAndEnabled()) continue;
        if (c == main) mainHasBrain = true;
        const BrainSettings settings = brain->settings();
        DriveBrain(brain->state(), settings, live, *c, settings.ignoreTimeScale ? realDt : dt);
    }
    if (main && !mainHasBrain) {
        // A new main camera starts from a fresh state, so it does not carry on a blend that
        // belonged to the previous one.
        if (fallbackCamera_.get() != main) {
            fallback_ = {};
            fallbackCamera_ = main;
        }
        DriveBrain(fallback_, BrainSettings{}, live, *main, dt);
    }
}

void CameraSystem::SceneChanged(World&) {
    // Dead entries have to go first, since the loop below calls through r.get() without testing
    // it.
    std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r.get(); });
    std::erase_if(vcams_, [](const VcamEntry& e) { return !e.vcam.get(); });
    // A camera kept across the load cuts to the new scene's view, not blends.
    for (const auto& r : cameras_)
        if (CameraBrain* b = r.get()->GetComponent<CameraBrain>()) b->state() = {};
    fallback_ = {};
    fallbackCamera_ = nullptr;
}

}  // namespace platform::camera
