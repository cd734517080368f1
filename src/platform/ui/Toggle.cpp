/*
 * Flips a switch on a click and keeps its check mark matching; SetIsOn updates the mark before it
 * notifies, and does nothing when the state stays the same.
 */
#include "platform/ui/Toggle.h"

#include "platform/data/Registry.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Toggle) {
    data::SelectableFields(t);
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

// Brings the check mark in line with the loaded isOn without notifying listeners.
void Toggle::Start() { ShowState(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace platform::ui
