/*
 * Turns trigger contacts into story progress: the tag of the touched object picks between the
 * manager's dialogue and a mission text update. The manager and its text controller are references
 * that may be empty, so both are tested first, and a missing one is logged with scene paths
 * instead of stopping the game.
 */
#include "night/CheckCollider.h"

#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(CheckCollider) {
    t.Field("newModeManager", &CheckCollider::newModeManager);
}

void CheckCollider::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    const bool dialogue = zone.CompareTag("Stairs") || zone.CompareTag("Kitchen") ||
                          zone.CompareTag("BabyRoom") || zone.CompareTag("Horror");
    const bool mission = zone.CompareTag("Vacuum");
    // Leaves before the switch-off at the end, so an object with another tag stays active.
    if (!dialogue && !mission) return;

    if (NewModeManager* manager = newModeManager.get()) {
        if (dialogue) {
            manager->ShowMyDialogue();
        } else if (TextController* texts = manager->textController.get()) {
            texts->UpdateMissionText();
        } else {
            platform::log::Error("CheckCollider on '{}': the night manager has no mission texts for zone '{}'",
                                 night::PathOf(gameObject()), night::PathOf(zone));
        }
    } else {
        platform::log::Error("CheckCollider on '{}': no night manager for zone '{}'",
                             night::PathOf(gameObject()), night::PathOf(zone));
    }
    // Each zone acts once.
    zone.SetActive(false);
}
