/*
 * Turns a look ray into actions on the struck object. Each Update stores that object in
 * currentItem, and InteractItem later acts on it by tag: a door opens, a decoration becomes
 * savedItem, and a place marker receives savedItem. PlaceItem and DropItem both end the hold
 * through Release and clear savedItem; they differ in the layer the decoration gets and in whether
 * it is moved to the marker or pushed.
 */
#include "seasonal/ChristmasIntractController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "seasonal/ChristmasModeController.h"
#include "seasonal/ChristmasModeDoorController.h"

NL_REGISTER_COMPONENT(ChristmasIntractController) {
    t.Field("originTransform", &ChristmasIntractController::originTransform);
    t.Field("layerMask", &ChristmasIntractController::layerMask);
    t.Field("rayLength", &ChristmasIntractController::rayLength);
    t.Field("crossHead", &ChristmasIntractController::crossHead);
    t.Field("christmasModeController", &ChristmasIntractController::christmasModeController);
    t.Field("holdTransform", &ChristmasIntractController::holdTransform);
    t.Field("rightHandRig", &ChristmasIntractController::rightHandRig);
    t.Field("dropForce", &ChristmasIntractController::dropForce);
    t.Field("pickupItemFirst", &ChristmasIntractController::pickupItemFirst);
    t.Method("CheckRaycast", &ChristmasIntractController::CheckRaycast);
    t.Method("InteractItem", &ChristmasIntractController::InteractItem);
    t.Method("PlaceItem", &ChristmasIntractController::PlaceItem);
    t.Method("DropItem", &ChristmasIntractController::DropItem);
}

using platform::GameObject;

void ChristmasIntractController::Update() {
    CheckRaycast();
}

void ChristmasIntractController::CheckRaycast() {
    const platform::Transform& origin = originTransform ? *originTransform : transform();
    // Zones are passed through: an open door's zone lies on the door's own
    // layer round the doorway and would hide everything inside it.
    const bool struck = world().Facility<platform::PhysicsWorld>().Raycast(
        {origin.position(), origin.forward()}, rayLength, layerMask, hit,
        platform::QueryTriggerInteraction::Ignore);
    // A miss clears the target, so a press while looking at nothing ends at InteractItem's null
    // check. Tags are not looked at here: whatever the ray strikes on layerMask turns the
    // cross-hair red and shows the button.
    currentItem = struck ? hit.gameObject() : nullptr;
    if (crossHead)
        crossHead->color = currentItem ? platform::Color{1, 0, 0, 1} : platform::Color{1, 1, 1, 1};
    if (christmasModeController && christmasModeController->interactButton)
        christmasModeController->interactButton->gameObject().SetActive(bool(currentItem));
}

void ChristmasIntractController::InteractItem() {
    GameObject* target = currentItem.get();
    if (!target) return;
    if (target->CompareTag("Door")) {
        if (auto* door = target->GetComponent<ChristmasModeDoorController>())
            door->OpenDoor();
        else
            platform::log::Error("ChristmasIntractController: the door '{}' has no "
                                 "ChristmasModeDoorController",
                                 target->name);
    }
    if (target->CompareTag("Object")) PickUp(*target);
    if (target->CompareTag("PlaceObject")) {
        // Placing needs a held decoration; with empty hands the marker stays and only the hint is
        // shown.
        if (!savedItem) {
            platform::log::Info("item is null");
            if (pickupItemFirst) pickupItemFirst->SetActive(true);
        } else {
            platform::log::Info("place the item");
            PlaceItem();
        }
    }
}

void ChristmasIntractController::PickUp(GameObject& item) {
    // The body is looked up before anything changes, so a decoration without one leaves the hands,
    // the button and savedItem as they were.
    auto* body = item.GetComponent<platform::Rigidbody>();
    if (!body) {
        platform::log::Error("ChristmasIntractController: the decoration '{}' has no Rigidbody",
                             item.name);
        return;
    }
    if (&item == savedItem.get()) return;
    // A second decoration while one is held: the first is dropped as the drop
    // button would, so it never stays stuck at the hold point.
    if (savedItem) DropItem();
    // While held, the decoration has to follow the hold point; as a kinematic body it is not
    // pulled away by gravity or pushes.
    body->isKinematic = true;
    platform::Transform& t = item.transform();
    t.SetParent(holdTransform.get());
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation({1, 0, 0, 0});
    // This and the button below must come after the DropItem above, which sets the hand weight to
    // 0 and hides the button for the old decoration.
    SetRightHand(1);
    // ChristmasModeController turns off collisions between this layer and the zone layer, so a
    // carried decoration does not set off place zones.
    item.layer = kHeldLayer;
    savedItem = &item;
    ShowDropButton(true);
}

void ChristmasIntractController::PlaceItem() {
    // The marker is the object under the look ray, taken from currentItem, so the ray must still
    // be on it when this runs.
    GameObject* place = currentItem.get();
    if (place) place->SetActive(false);
    ShowDropButton(false);
    if (GameObject* item = savedItem.get(); item && item->CompareTag("Object")) {
        Release(*item);
        item->layer = kPlacedLayer;
        SetRightHand(0);
        // Release has already unparented the item and handed it back to physics, so it starts from
        // the marker's position and can still move from there. Its rotation stays as it was in the
        // hand.
        if (place) item->transform().SetPosition(place->transform().position());
    }
    savedItem = nullptr;
}

void ChristmasIntractController::DropItem() {
    ShowDropButton(false);
    if (GameObject* item = savedItem.get(); item && item->CompareTag("Object")) {
        // The push follows this component's own forward axis, not originTransform's, and is scaled
        // by dropForce: at the default 0 the decoration simply falls. Release gives null when
        // there is no body, and then the push is skipped.
        if (platform::Rigidbody* body = Release(*item))
            body->AddForce(transform().forward() * dropForce, platform::ForceMode::Force);
        SetRightHand(0);
        // Back on the layer that pickable things use, unlike a placed decoration, which goes to
        // kPlacedLayer.
        item->layer = kInteractableLayer;
    }
    savedItem = nullptr;
}

platform::Rigidbody* ChristmasIntractController::Release(GameObject& item) {
    item.transform().SetParent(nullptr);
    auto* body = item.GetComponent<platform::Rigidbody>();
    if (body) body->isKinematic = false;
    return body;
}

void ChristmasIntractController::ShowDropButton(bool shown) {
    if (christmasModeController && christmasModeController->dropButton)
        christmasModeController->dropButton->gameObject().SetActive(shown);
}

void ChristmasIntractController::SetRightHand(float weight) {
    if (rightHandRig) rightHandRig->weight = weight;
}
