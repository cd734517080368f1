#pragma once
// The camera facility: keeps the enabled cameras and virtual cameras in the
// order they were enabled, advances the shakes, and after LateUpdate drives
// every camera that has a CameraBrain, plus the main camera when it has none.
#include <cstdint>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Subsystem.h"

namespace platform::camera {

class Camera;
class VirtualCamera;

class CameraSystem : public Subsystem {
public:
    void LateFrame(World& world) override;
    void SceneChanged(World& world) override;

    // Enabled cameras, earliest enabled first.
    std::vector<Camera*> cameras() const;
    // The live virtual camera by the brain's rule, or null.
    VirtualCamera* LiveVirtualCamera() const;
    // Enabled virtual cameras, live first.
    std::vector<VirtualCamera*> RankedVirtualCameras() const;

    // Called by the components.
    void CameraEnabled(Camera& camera);
    void CameraDisabled(Camera& camera);
    void VirtualCameraEnabled(VirtualCamera& vcam, std::int64_t frame);
    void VirtualCameraDisabled(VirtualCamera& vcam);

private:
    struct VcamEntry {
        Ref<VirtualCamera> vcam;
        std::int64_t frame = 0;
        std::uint64_t order = 0;
    };
    std::vector<Ref<Camera>> cameras_;
    std::vector<VcamEntry> vcams_;
    std::uint64_t nextOrder_ = 1;
    // For a main camera without a brain component.
    BrainState fallback_;
    Ref<Camera> fallbackCamera_;
};

}  // namespace platform::camera
