/*
 * Removes dirt pieces that touch a trigger and has their DirtController group update afterwards.
 * Start also hands this object's box and sound to the night manager; without a manager that is
 * skipped, but the trigger handling does not depend on it.
 */
#include "night/BroomTrigger.h"

#include "night/DirtController.h"
#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(BroomTrigger) {
    t.Field("newModeManager", &BroomTrigger::newModeManager);
}

void BroomTrigger::Start() {
    newModeManager = world().FindObjectOfType<NewModeManager>();
    NewModeManager* manager = newModeManager.get();
    if (!manager) {
        platform::log::Error("BroomTrigger on '{}': the scene has no night manager",
                             night::PathOf(gameObject()));
        return;
    }
    // Every zone registers; the last to start is the one the vacuum button switches.
    manager->vacuumCollider = GetComponent<platform::BoxCollider>();
    manager->vacuumAudio = GetComponent<platform::audio::AudioSource>();
}

void BroomTrigger::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& piece = other.gameObject();
    // A piece already waiting to be destroyed is skipped, so a second contact does not start a
    // second group update.
    if (!piece.CompareTag("Dirt") || piece.destroyPending()) return;
    platform::Transform* parent = piece.transform().parent();
    DirtController* group = parent ? parent->gameObject().GetComponent<DirtController>() : nullptr;
    world().Destroy(&piece);
    if (!group) {
        platform::log::Error("BroomTrigger on '{}': dirt piece '{}' is not in a DirtController group",
                             night::PathOf(gameObject()), night::PathOf(piece));
        return;
    }
    // The delay of 1 second leaves time for the destruction requested above to take effect.
    group->StartRoutine(group->UpdateListAfterTime(1));
}
