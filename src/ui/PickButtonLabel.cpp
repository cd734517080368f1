#include "ui/PickButtonLabel.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "story/DestinationController.h"
#include "story/PickController.h"

NL_REGISTER_COMPONENT(PickButtonLabel) {
    t.Field("pickController", &PickButtonLabel::pickController);
    t.Field("label", &PickButtonLabel::label);
}

std::string PickButtonLabel::KeyFor(const PickController& hands) {
    const platform::GameObject* target = hands.currentItem.get();
    if (!target) return "pick_up";
    if (const auto* record = target->GetComponent<DestinationController>()) {
        if (record->phoneAnswer) return "answer";
        // A place that takes the carried thing.
        if (hands.savedItem && (record->needItemHold || record->levelWin)) return "put_down";
    }
    if (target->CompareTag("Door")) return "open";
    return "pick_up";
}

void PickButtonLabel::Update() {
    if (!pickController) pickController = world().FindObjectOfType<PickController>();
    const PickController* hands = pickController.get();
    RuntimeTextLocalization* text = label.get();
    if (!hands || !text) return;
    const std::string key = KeyFor(*hands);
    if (key == shownKey) return;
    shownKey = key;
    text->UpdateLocalization(key);
}
