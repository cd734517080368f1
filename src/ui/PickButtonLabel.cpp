/*
 * Chooses the text of the pick button from what the player's hands aim at. Update finds whichever
 * of three hands components the scene has, asks the matching KeyFor for an entry key, and passes
 * the key to the label when it differs from the last one. Each KeyFor returns at its first match,
 * so the order of its checks decides when a target fits several.
 */
#include "ui/PickButtonLabel.h"

#include "night/NewModeDoorController.h"
#include "night/NewModeInteractController.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "seasonal/ChristmasIntractController.h"
#include "story/DestinationController.h"
#include "story/PickController.h"

NL_REGISTER_COMPONENT(PickButtonLabel) {
    t.Field("pickController", &PickButtonLabel::pickController);
    t.Field("nightHands", &PickButtonLabel::nightHands);
    t.Field("seasonalHands", &PickButtonLabel::seasonalHands);
    t.Field("label", &PickButtonLabel::label);
}

std::string PickButtonLabel::KeyFor(const PickController& hands) {
    const platform::GameObject* target = hands.currentItem.get();
    if (!target) return "pick_up";
    if (const auto* record = target->GetComponent<DestinationController>()) {
        // Tested before the carried item, so a phone says "answer" even with full hands.
        if (record->phoneAnswer) return "answer";
        // A place that takes the carried thing.
        if (hands.savedItem && (record->needItemHold || record->levelWin)) return "put_down";
    }
    // Also reached by a mission target when the hands are empty, so one tagged "Door" still says
    // "open".
    if (target->CompareTag("Door")) return "open";
    return "pick_up";
}

std::string PickButtonLabel::KeyFor(const NewModeInteractController& hands) {
    const platform::GameObject* target = hands.currentItem.get();
    if (!target) return "pick_up";
    // The same order of checks as the press itself: a door first, then tags.
    if (target->GetComponent<NewModeDoorController>() || target->CompareTag("Door")) return "open";
    if (target->CompareTag("Baby")) return "talk";
    if (target->CompareTag("Recipe")) return "read";
    // The tag alone decides here; whether something is carried is not looked at.
    if (target->CompareTag("Cake") || target->CompareTag("Place")) return "put_down";
    if (target->CompareTag("BakeOven")) return "bake";
    if (target->CompareTag("Bed") || target->CompareTag("FinishNight")) return "go_to_bed";
    if (target->CompareTag("TimeMachine")) return "put_in";
    if (target->CompareTag("Last")) return "use";
    return "pick_up";
}

std::string PickButtonLabel::KeyFor(const ChristmasIntractController& hands) {
    const platform::GameObject* target = hands.currentItem.get();
    if (!target) return "pick_up";
    if (target->CompareTag("Door")) return "open";
    if (target->CompareTag("PlaceObject")) return "put_down";
    return "pick_up";
}

void PickButtonLabel::Update() {
    // Looked for again until found: the hands may wake after the button.
    if (!pickController && !nightHands && !seasonalHands) {
        // Each search runs only if the one before found nothing, so story hands win over night
        // hands, and those over seasonal ones.
        pickController = world().FindObjectOfType<PickController>();
        if (!pickController) nightHands = world().FindObjectOfType<NewModeInteractController>();
        if (!pickController && !nightHands)
            seasonalHands = world().FindObjectOfType<ChristmasIntractController>();
    }
    RuntimeTextLocalization* text = label.get();
    // Leaving before shownKey is set means a label assigned later still gets the current key.
    if (!text) return;
    std::string key;
    if (const PickController* hands = pickController.get())
        key = KeyFor(*hands);
    else if (const NewModeInteractController* hands = nightHands.get())
        key = KeyFor(*hands);
    else if (const ChristmasIntractController* hands = seasonalHands.get())
        key = KeyFor(*hands);
    else
        return;
    // Update runs every frame, but the localised text is looked up only when the key changes, for
    // example from "pick_up" to "open".
    if (key == shownKey) return;
    shownKey = key;
    text->UpdateLocalization(key);
}
