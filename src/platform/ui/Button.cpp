/*
 * Sends pointer clicks and the registered Click method through one check, so neither invokes
 * onClick on an inactive or non-interactable button.
 */
#include "platform/ui/Button.h"

#include "platform/data/Registry.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Button) {
    data::SelectableFields(t);
    t.Field("onClick", &Button::onClick);
    t.Method("Click", &Button::Click);
}

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace platform::ui
