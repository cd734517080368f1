#pragma once
// The player's hands in the seasonal mode. Every frame a ray along the
// origin's forward axis looks for something to interact with (the cross-hair
// turns red and the interact button shows). The interact button opens a
// door, picks up a decoration ("Object") into the right hand, or puts the
// held one onto a place marker ("PlaceObject"); the drop button lets it go
// with a push forward.
#include "platform/animation/RigConstraint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

class ChristmasModeController;

class ChristmasIntractController : public platform::Component {
public:
    platform::Ref<platform::GameObject> currentItem;  // what the look ray hits this frame
    platform::Ref<platform::GameObject> savedItem;    // the decoration held
    platform::Ref<platform::Transform> originTransform;  // the look ray runs along its forward axis
    platform::LayerMask layerMask;
    float rayLength = 3;
    platform::Ref<platform::ui::Image> crossHead;  // white on nothing, red on something
    platform::RaycastHit hit;                      // the last ray's result
    platform::Ref<ChristmasModeController> christmasModeController;
    platform::Ref<platform::Transform> holdTransform;  // a held decoration is its child
    platform::Ref<platform::animation::TwoBoneIKConstraint> rightHandRig;  // 1 while holding
    float dropForce = 0;
    platform::Ref<platform::GameObject> pickupItemFirst;  // the hint when placing empty-handed

    static constexpr int kInteractableLayer = 8;
    static constexpr int kHeldLayer = 9;
    static constexpr int kPlacedLayer = 0;

    void Update() override;

    void CheckRaycast();
    void InteractItem();
    void PlaceItem();
    void DropItem();

private:
    void PickUp(platform::GameObject& item);
    // Lets the held decoration go: unparented and moved by physics again.
    platform::Rigidbody* Release(platform::GameObject& item);
    void ShowDropButton(bool shown);
    void SetRightHand(float weight);
};
