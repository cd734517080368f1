#pragma once
// The player's hands in the story mode. Every physics step a ray from the
// camera looks for something usable under the cross-hair (the cross-hair
// turns red and the pick button shows), and a second ray from the chest
// looks for a wall right ahead (no throwing into it). The pick button uses
// what is aimed at: a mission target (placements, the phone, level wins), a
// door, the baby, or any other object, which is then carried at the hand.
// The drop button throws the carried item forward.
#include "platform/animation/RigConstraint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

class DestinationController;
class GameManager;
class MinimapFinder;

class PickController : public platform::Component {
public:
    // Layers the cross-hair ray can hit: the interactable layer, never the held one.
    platform::LayerMask layerMask{platform::LayerMask::GetMask({kInteractableLayer})};
    platform::LayerMask envMask;                   // walls and furniture, for the wall ray
    float rayLength = 3;                           // reach of the cross-hair ray
    platform::Ref<platform::Transform> wallOrgin;  // the wall ray runs along its forward axis
    float envRayLength = 0.5f;                     // reach of the wall ray
    // The cross-hair ray runs along its forward axis (the camera). Left
    // empty, the main camera's ray through the screen's centre is used.
    platform::Ref<platform::Transform> originTransform;
    platform::Ref<platform::GameObject> currentItem;        // aimed at in the latest physics step
    platform::Ref<platform::GameObject> savedItem;          // the carried item; at most one
    platform::Ref<platform::Transform> itemStoreTransform;  // the hold point at the hand
    platform::Ref<platform::animation::TwoBoneIKConstraint> leftHnadRig;   // not moved
    platform::Ref<platform::animation::TwoBoneIKConstraint> rightHandRig;  // 1 while carrying
    platform::Ref<platform::GameObject> babyBody;      // the baby in the arms, shown while carried
    platform::Ref<DestinationController> destination;  // record of the last target used
    platform::RaycastHit hit;                          // the latest ray's result
    platform::Ref<GameManager> gameManager;            // found at start
    bool Item = false;  // an item was carried when the last mission target was used
    platform::Ref<MinimapFinder> minimapFinder;  // among the player's children, found at start

    static constexpr int kInteractableLayer = 8;
    static constexpr int kHeldItemLayer = 9;
    // The push a drop gives, as a force held for one physics step.
    static constexpr float kThrowForce = 5000;
    // How long the wrong-hands hint stays up.
    static constexpr float kHintSeconds = 2;

    void Start() override;
    void FixedUpdate() override;

    void PickUpItem();
    void DropItem();
    void CheckRaycast();

private:
    GameManager* Manager();
    // A mission target: true when the press is used up by it.
    bool UseDestination(platform::GameObject& target, DestinationController& record);
    void ShowPickupHint();
    platform::Routine HidePickupHintAfterTime(float time);
    void Attach(platform::GameObject& item);
    void SetRightHand(float weight);
    void ShowDropButton(bool shown);

    platform::RoutineId hintRoutine_ = 0;
    bool carrying_ = false;  // the hands hold something (savedItem may since have been destroyed)
};
