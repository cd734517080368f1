#pragma once
// The night mode's hands: every frame a ray along the view finds what is
// under the cross-hair (red cross-hair and the interact button while
// something usable is in sight); the interact button uses it by what it is,
// a door or one of the night's tags: open, talk, read a recipe, carry a tool
// or a machine part in front of the camera, put a part into the time machine
// or onto a place, or start one of the manager's flows.
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

class NewModeManager;

class NewModeInteractController : public platform::Component {
public:
    platform::Ref<platform::GameObject> currentItem;     // under the cross-hair in the latest frame
    platform::Ref<platform::GameObject> machineItem;     // the carried machine part or oven
    platform::Ref<platform::Transform> originTransform;  // the ray runs along its forward axis
    platform::LayerMask layerMask{platform::LayerMask::GetMask({kInteractableLayer})};
    float rayLength = 3;
    platform::Ref<platform::ui::Image> crossHead;
    platform::RaycastHit hit;  // the latest ray's result
    platform::Ref<NewModeManager> newModeManager;
    bool isPlace = false;  // a "Place" was used: every later drop sets the part down there

    static constexpr int kDefaultLayer = 0;
    static constexpr int kInteractableLayer = 8;
    static constexpr int kHeldItemLayer = 9;
    // The push a part gets when it is let go, held over one physics step.
    static constexpr float kDropForce = 100;

    void Update() override;

    void CheckRaycast();
    void InteractItem();
    void DropMachineObject(bool inMachine);
    void PickTaskObject();

private:
    void PickMachinePart(platform::GameObject& part);
    // Under the main camera at its origin; false (after an error) without one.
    bool AttachToCamera(platform::GameObject& item);
};
