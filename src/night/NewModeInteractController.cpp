/*
 * Finds what the player aims at and applies the effect of using it. Update casts a ray and leaves
 * the result in `currentItem`, which InteractItem checks for a door component and a series of
 * tags. Objects to be carried go through PickMachinePart or PickTaskObject, which hang them on the
 * main camera with physics and box collider out of the way. `machineItem` remembers the part or
 * oven that DropMachineObject has to release.
 */
#include "night/NewModeInteractController.h"

#include <string_view>

#include "night/NewModeDoorController.h"
#include "night/NewModeManager.h"
#include "night/NewModePickObject.h"
#include "night/NightSwitches.h"
#include "night/TextController.h"
#include "night/TimeMachineController.h"
#include "platform/app/Log.h"
#include "platform/camera/Camera.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

NL_REGISTER_COMPONENT(NewModeInteractController) {
    t.Field("originTransform", &NewModeInteractController::originTransform);
    t.Field("layerMask", &NewModeInteractController::layerMask);
    t.Field("rayLength", &NewModeInteractController::rayLength);
    t.Field("crossHead", &NewModeInteractController::crossHead);
    t.Field("newModeManager", &NewModeInteractController::newModeManager);
    t.Method("CheckRaycast", &NewModeInteractController::CheckRaycast);
    t.Method("InteractItem", &NewModeInteractController::InteractItem);
    t.Method("DropMachineObject", &NewModeInteractController::DropMachineObject);
    t.Method("PickTaskObject", &NewModeInteractController::PickTaskObject);
}

namespace {

using night::SetShown;
using platform::GameObject;

constexpr std::string_view kWho = "NewModeInteractController";

}  // namespace

void NewModeInteractController::Update() {
    CheckRaycast();
}

// ---- aiming ---------------------------------------------------------------------

void NewModeInteractController::CheckRaycast() {
    // The wired origin comes first, then the main camera, then this object itself, so there is a
    // ray to cast in each case.
    platform::Ray aim;
    if (platform::Transform* origin = originTransform.get()) {
        aim = {origin->position(), origin->forward()};
    } else if (platform::camera::Camera* camera = platform::camera::Camera::Main(world())) {
        aim = {camera->transform().position(), camera->transform().forward()};
    } else {
        aim = {transform().position(), transform().forward()};
    }
    const bool aimed =
        world().Facility<platform::PhysicsWorld>().Raycast(aim, rayLength, layerMask, hit);
    // Set to null on a miss, so an object aimed at earlier cannot be used after the player looks
    // away.
    currentItem = aimed ? hit.gameObject() : nullptr;
    if (platform::ui::Image* cross = crossHead.get())
        cross->color = currentItem ? platform::Color{1, 0, 0, 1} : platform::Color{1, 1, 1, 1};
    if (NewModeManager* gm = newModeManager.get()) SetShown(gm->interactButton, bool(currentItem));
}

// ---- the interact button --------------------------------------------------------

void NewModeInteractController::InteractItem() {
    // A copy of the reference, so the checks below keep to one object and can test again whether
    // it still exists.
    const platform::Ref<GameObject> item = currentItem;
    if (!item) return;
    NewModeManager* gm = newModeManager.get();
    if (!gm) {
        platform::log::Error("{} on '{}': newModeManager is not wired; '{}' cannot be used", kWho,
                             gameObject().name, night::PathOf(*item));
        return;
    }
    TextController* text = gm->textController.get();
    if (!text)
        platform::log::Error(
            "{} on '{}': the manager's textController is not wired; the mission "
            "does not advance",
            kWho, gameObject().name);
    auto mission = [text] {
        if (text) text->UpdateMissionText();
    };
    // Each check looks at the same object; a check may have switched it off
    // or destroyed it at the end of the frame, but the tag tests still hold.
    auto is = [&item](std::string_view tag) { return item && item->CompareTag(tag); };

    // Doors are known by their component, not by a tag, so a door can also match one of the tag
    // checks further down.
    if (NewModeDoorController* door = item->GetComponent<NewModeDoorController>()) {
        door->DoorOpen();
        if (door->isFridge) {
            mission();
            night::SetBoxCollider(*item, false, kWho);
            door->isFridge = false;  // the fridge advances the mission once
        }
        if (door->isOutDoor) {
            gm->ResetTouchAndJoystick();
            SetShown(gm->playerControls, false);
            gm->SetupDoorCutscene();
            item->layer = kDefaultLayer;
        }
    }
    if (is("Baby")) {
        gm->ShowMyDialogue();
        // Lets go of a carried part; with empty hands the call does nothing.
        DropMachineObject(false);
        night::SetBoxCollider(*item, false, kWho);
    }
    if (is("Recipe")) {
        if (text) text->TrueRecipe();
        item->SetActive(false);
        gm->ResetTouchAndJoystick();
        mission();
    }
    if (is("Cake")) {
        gm->SetupMagicOven();
        DropMachineObject(false);  // a carried oven is removed
        item->SetActive(false);
        mission();
    }
    if (is("Last")) gm->SetupBabyFlame();
    if (is("BakeOven")) gm->BakeCakeInOven();
    if (is("Bed")) {
        night::SetBoxCollider(*item, false, kWho);
        gm->SetupNightFade();
        if (text) SetShown(text->bedOutline, false);
    }
    if (is("Place")) {
        // Set before the drop, because DropMachineObject reads it to set the part down at the
        // aimed object instead of letting it fall. That object is the place itself, which is
        // switched off but not destroyed, so its transform can still be read.
        isPlace = true;
        item->SetActive(false);
        DropMachineObject(false);  // set down where the place stands
        gm->ShowMyDialogue();
    }
    if (is("FinishNight")) {
        night::SetBoxCollider(*item, false, kWho);
        gm->SetupNightFinish();
    }
    if (is("Broom")) {
        // The broom is not stored in `machineItem`, so DropMachineObject does not release it. The
        // same holds for the vacuum.
        PickTaskObject();
        SetShown(gm->broomButton, true);
        mission();
    }
    if (is("Vacuum")) {
        PickTaskObject();
        SetShown(gm->vacuumButton, true);
        if (text) text->UpdateNight1Path();
    }
    if (is("Oven")) {
        // Hands hold one part at a time: a part already carried is let go
        // rather than left stuck in front of the camera.
        if (machineItem && machineItem.get() != item.get()) DropMachineObject(false);
        // Recorded as the carried object, so that DropMachineObject can find the oven later and
        // remove it.
        machineItem = item;
        PickTaskObject();
        if (text) text->UpdateNight2Path();
    }
    if (is("MachineItem")) PickMachinePart(*item);
    // Picking up and delivering take two presses: the object used carries one tag, so a part
    // picked up on the line above does not get here.
    if (is("TimeMachine") && machineItem) DropMachineObject(true);
}

// Puts a part in the player's hands: progress texts first, then the release of the old part, then
// the attaching. It returns before changing anything if the part has no NewModePickObject or there
// is no manager.
void NewModeInteractController::PickMachinePart(GameObject& part) {
    NewModeManager* gm = newModeManager.get();
    TextController* text = gm ? gm->textController.get() : nullptr;
    NewModePickObject* p = night::Need<NewModePickObject>(part, kWho, "be carried");
    if (!p || !gm) return;
    if (text) {
        if (p->cupCake) text->UpdateNight2Path();
        if (p->lighter) text->UpdateNight4Path();
        text->MachinePathUpdate();
    }
    SetShown(gm->machineArrow, true);
    if (p->frame) {
        SetShown(gm->machineArrow, false);
        if (text) text->UpdateNight3Path();
    }
    // Has to come before `machineItem` is reassigned, or the drop would release the new part and
    // the old one would stay on the camera.
    DropMachineObject(false);  // a part already carried is thrown away first
    machineItem = &part;
    SetShown(p->machineCollider, true);
    AttachToCamera(part);
    night::SetBoxCollider(part, false, kWho);
    night::SetKinematic(part, true, kWho);
    // Follows AttachToCamera, which resets the local pose and would overwrite one set earlier.
    p->UpdatePosition();
    part.layer = kHeldItemLayer;
    night::PlayOnce(gm->objectSound, gm->pickClip);
    if (p->missionUpdateBool && text) text->UpdateMissionText();
}

// ---- carrying -------------------------------------------------------------------

bool NewModeInteractController::AttachToCamera(GameObject& item) {
    platform::camera::Camera* camera = platform::camera::Camera::Main(world());
    if (!camera) {
        platform::log::Error("{} on '{}': no main camera to carry '{}' in front of", kWho,
                             gameObject().name, night::PathOf(item));
        return false;
    }
    platform::Transform& t = item.transform();
    // Parenting comes before the local values, which are measured from the parent; zero offset and
    // identity rotation then put the item exactly at the camera.
    t.SetParent(&camera->transform());
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(platform::Quat{1, 0, 0, 0});
    return true;
}

// Picks up the broom, the vacuum or the oven. It works on `currentItem`, so the caller must be
// handling that same object, and it leaves `machineItem` to the caller.
void NewModeInteractController::PickTaskObject() {
    GameObject* item = currentItem.get();
    if (!item) return;
    AttachToCamera(*item);
    if (NewModePickObject* p = night::Need<NewModePickObject>(*item, kWho,
                                                              "sit in front of the "
                                                              "camera"))
        p->UpdatePosition();
    night::SetBoxCollider(*item, false, kWho);
    night::SetKinematic(*item, true, kWho);
    night::SetAnimatorEnabled(*item, true, kWho);
    item->layer = kHeldItemLayer;
    night::SetOutline(*item, false, kWho);
    if (NewModeManager* gm = newModeManager.get()) night::PlayOnce(gm->objectSound, gm->pickClip);
}

// Releases the carried object: an oven is destroyed, a part for the machine is moved to its
// `objectPos`, and another part is pushed forward to fall. `machineItem` is null afterwards on
// each path, so a second call does nothing.
void NewModeInteractController::DropMachineObject(bool inMachine) {
    GameObject* item = machineItem.get();
    if (!item) {
        machineItem = nullptr;
        return;
    }
    // Also needed for the positions set below: without a parent, a part's local position is its
    // world position.
    item->transform().SetParent(nullptr);  // stays where it is in the world
    // Must be off before AddForce, which does not move a kinematic body.
    night::SetKinematic(*item, false, kWho);
    night::SetBoxCollider(*item, true, kWho);

    if (item->CompareTag("Oven")) {
        world().Destroy(item);
        machineItem = nullptr;
        return;
    }
    GameObject* aimed = currentItem.get();
    if (inMachine) {
        item->layer = kDefaultLayer;
        // The new tag matches none of the checks in InteractItem, so a delivered part is not
        // picked up again.
        item->tag = "Finish";
        // Null when nothing is aimed at; the part then gets no new position.
        const TimeMachineController* machine =
            aimed ? night::Need<TimeMachineController>(*aimed, kWho, "take the part") : nullptr;
        if (machine && machine->objectPos)
            item->transform().SetLocalPosition(machine->objectPos->localPosition());
        else if (machine)
            platform::log::Error("{}: the time machine '{}' has no objectPos to put parts at", kWho,
                                 night::PathOf(*aimed));
    } else {
        if (auto* body = item->GetComponent<platform::Rigidbody>())
            body->AddForce(transform().forward() * kDropForce, platform::ForceMode::Force);
        item->layer = kInteractableLayer;  // it can be picked up again
    }
    // After a place was used, parts are set down on what is aimed at. With
    // nothing aimed at (the night failed, the door sequence began) the part
    // just falls in front of the player like any drop.
    if (isPlace && aimed) {
        // Replaces the interactable layer set for a plain drop, and with the new tag the part
        // counts as placed for good.
        item->layer = kDefaultLayer;
        item->tag = "Finish";
        item->transform().SetLocalPosition(aimed->transform().localPosition());
        item->transform().SetLocalRotation(platform::Quat{1, 0, 0, 0});
    }
    machineItem = nullptr;
}
