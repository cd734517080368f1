/*
 * Carries out one mission step when its zone is entered or the player uses its object. The
 * DestinationController beside it holds the switches that choose the effects, and without one
 * neither path does anything to the scene. Both paths go through ApplyLists, which PickController
 * also calls directly, together with ShowMissionText, for items that are picked up or placed. The
 * lists run before the path marker is looked up again, because that lookup finds active objects
 * and a list may have just enabled the next marker.
 */
#include "story/MissionText.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "story/DestinationController.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"
#include "ui/RuntimeTextLocalization.h"

NL_REGISTER_COMPONENT(MissionText) {
    t.Field("missionText", &MissionText::missionText);
    t.Field("phoneClip", &MissionText::phoneClip);
    t.Field("phoneText", &MissionText::phoneText);
    t.Field("layerObject", &MissionText::layerObject);
    t.Field("placedObject", &MissionText::placedObject);
    t.Field("falseObjects", &MissionText::falseObjects);
    t.Method("OnInteractItem", &MissionText::OnInteractItem);
    t.Method("FireCoolDownAfterTime", &MissionText::FireCoolDownAfterTime);
}

GameManager* MissionText::Manager() {
    if (!gameManager) gameManager = world().FindObjectOfType<GameManager>();
    return gameManager.get();
}

DestinationController* MissionText::Record() {
    if (!destinationController) destinationController = GetComponent<DestinationController>();
    return destinationController.get();
}

void MissionText::Start() {
    destinationController = GetComponent<DestinationController>();
    gameManager = world().FindObjectOfType<GameManager>();
    if (destinationController && destinationController->storyMission) {
        if (gameManager)
            gameManager->SetStoryBook();
        else
            platform::log::Error(
                "MissionText on '{}': no GameManager in the scene to open the book",
                gameObject().name);
    }
}

// An object named in both lists ends up disabled, because the second loop runs last. Empty
// references are skipped.
void MissionText::ApplyLists() {
    for (const auto& object : placedObject)
        if (platform::GameObject* o = object.get()) o->SetActive(true);
    for (const auto& object : falseObjects)
        if (platform::GameObject* o = object.get()) o->SetActive(false);
}

void MissionText::ShowMissionText() {
    GameManager* gm = Manager();
    if (gm && gm->runtimeTextLocalization)
        gm->runtimeTextLocalization->UpdateLocalization(missionText);
}

void MissionText::FireLists() {
    platform::log::Info("Player enter");
    // The zone fires once per scene load.
    if (auto* zone = GetComponent<platform::BoxCollider>()) zone->SetEnabled(false);
    ApplyLists();
}

void MissionText::OnTriggerEnter(platform::Collider& other) {
    const DestinationController* record = Record();
    if (!record) return;
    // This case comes before the tag check, so whatever collider enters the zone fires it, not
    // just the player.
    if (record->triggerBaby) {
        FireLists();
        ShowMissionText();
    }
    if (!record->playerTrigger || !other.gameObject().CompareTag("Player")) return;

    FireLists();
    GameManager* gm = Manager();
    // removePath is handled before showPath, so a step with both switches set leaves the line
    // drawn.
    if (record->removePath)
        if (platform::render::LineRenderer* line = MinimapFinder::SceneLine(world()))
            line->SetEnabled(false);
    if (record->showPath) {
        if (platform::render::LineRenderer* line = MinimapFinder::SceneLine(world()))
            line->SetEnabled(true);
        if (gm) gm->UpdateMinimapDestination();
    }
    if (gm) {
        if (record->dropObject) gm->DropItem();
        if (record->appearToy) gm->SetupAppearToy();
        // The fire goes out in two stages: SetupFireCool now, and SetupFireCoolAfterTime three
        // seconds later through the routine.
        if (record->fireCool) {
            gm->SetupFireCool();
            StartRoutine(FireCoolDownAfterTime(3));
        }
        if (record->horrorEffect) gm->ShowHorrorEffect();
    }
    ShowMissionText();
}

// PickController calls this for a target whose record has phoneAnswer set. The lists are applied
// on every use, while the text changes only with updateText.
void MissionText::OnInteractItem() {
    const DestinationController* record = Record();
    if (!record) {
        platform::log::Error("MissionText on '{}': used without a DestinationController",
                             gameObject().name);
        return;
    }
    ApplyLists();
    if (record->updateText) ShowMissionText();
    GameManager* gm = Manager();
    if (record->phoneAnswer) {
        // With the zone off, walking into it later cannot fire the step a second time.
        if (auto* zone = GetComponent<platform::BoxCollider>()) zone->SetEnabled(false);
        if (auto* ringing = gameObject().GetComponentInChildren<platform::render::ParticleSystem>())
            ringing->gameObject().SetActive(false);
        if (gm) {
            gm->SetupPhoneRing(phoneClip, phoneText);
            gm->UpdateMinimapDestination();
        }
    }
    // This blocks presses but leaves the button visible; PickController controls its visibility
    // separately through SetActive.
    if (record->dropButton && gm && gm->dropButton) gm->dropButton->interactable = false;
}

platform::Routine MissionText::FireCoolDownAfterTime(float time) {
    co_await platform::Seconds{time};
    // The manager is fetched after the wait, not held across it, so a reference that has become
    // empty meanwhile is noticed.
    if (GameManager* gm = Manager()) gm->SetupFireCoolAfterTime();
}
