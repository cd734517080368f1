/*
 * Swings a door with a rotation tween and swaps two colliders along with it: the box blocks the
 * way while the door is closed, the sphere senses the player while it is open. Awake finds both
 * and stores the closed angles, so it has to run before the other methods. OpenDoor starts the
 * cycle, and the player's exit from the trigger ends it through DoorClose. Colliders and sound
 * parts that are absent are skipped.
 */
#include "seasonal/ChristmasModeDoorController.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "seasonal/ChristmasModeController.h"

NL_REGISTER_COMPONENT(ChristmasModeDoorController) {
    t.Field("rotationAngle", &ChristmasModeDoorController::rotationAngle);
    t.Field("rotateSpeed", &ChristmasModeDoorController::rotateSpeed);
    t.Field("rotateMode", &ChristmasModeDoorController::rotateMode);
    t.Field("christmasModeController", &ChristmasModeDoorController::christmasModeController);
    t.Field("doorSoundClip", &ChristmasModeDoorController::doorSoundClip);
    t.Method("OpenDoor", &ChristmasModeDoorController::OpenDoor);
    t.Method("DoorClose", &ChristmasModeDoorController::DoorClose);
}

using platform::tween::RotateMode;
using platform::tween::Tween;

// On waking rather than at the first frame, so the zone is off before any
// physics step could see the player in it.
void ChristmasModeDoorController::Awake() {
    boxCollider = GetComponent<platform::BoxCollider>();
    sphereCollider = GetComponent<platform::SphereCollider>();
    // The corrected value is written back to the field so that Mode and Additive agree: a 7
    // becomes 0, and the door then closes to (0, 0, 0).
    if (rotateMode < 0 || rotateMode > 3) {
        platform::log::Error(
            "ChristmasModeDoorController on '{}': rotateMode {} is not 0 to 3; using 0",
            gameObject().name, rotateMode);
        rotateMode = 0;
    }
    // Has to be read before any swing: a mode 2 door standing at y = 90 with a rotationAngle of y
    // = 90 opens to 180, and DoorClose needs the stored 90 to come back.
    closedAngles_ = transform().eulerAngles();
    // Closed at first: solid, and no zone to leave.
    if (boxCollider) boxCollider->SetEnabled(true);
    if (sphereCollider) sphereCollider->SetEnabled(false);
}

RotateMode ChristmasModeDoorController::Mode() const {
    switch (rotateMode) {
        case 1: return RotateMode::FastBeyond360;
        case 2: return RotateMode::WorldAxisAdd;
        case 3: return RotateMode::LocalAxisAdd;
        default: return RotateMode::Fast;
    }
}

void ChristmasModeDoorController::OpenDoor() {
    Tween::Rotate(world(), transform(), rotationAngle, rotateSpeed, Mode());
    // The colliders switch as the swing starts, not when it ends, so the doorway is free at once.
    if (boxCollider) boxCollider->SetEnabled(false);
    if (sphereCollider) sphereCollider->SetEnabled(true);
    if (christmasModeController && christmasModeController->objectAudioSource && doorSoundClip)
        christmasModeController->objectAudioSource->PlayOneShot(doorSoundClip, 1);
}

void ChristmasModeDoorController::DoorClose() {
    // Adding (0, 0, 0) would leave an additive door standing open: those swing
    // back to where they stood closed.
    if (Additive())
        Tween::Rotate(world(), transform(), closedAngles_, rotateSpeed, RotateMode::Fast);
    else
        Tween::Rotate(world(), transform(), {0, 0, 0}, rotateSpeed, Mode());
    if (boxCollider) boxCollider->SetEnabled(true);
    if (sphereCollider) sphereCollider->SetEnabled(false);
}

// Anything else that leaves, such as a thrown decoration, does not close the door.
void ChristmasModeDoorController::OnTriggerExit(platform::Collider& other) {
    if (other.gameObject().CompareTag("Player")) DoorClose();
}
