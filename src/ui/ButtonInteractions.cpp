/*
 * Writes one flag on each listed button and skips empty references. The earlier state is not
 * remembered, so InteractionTrue also enables buttons that were already off before
 * InteractionFalse ran.
 */
#include "ui/ButtonInteractions.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ButtonInteractions) {
    t.Field("interactionButtons", &ButtonInteractions::interactionButtons);
    t.Method("InteractionTrue", &ButtonInteractions::InteractionTrue);
    t.Method("InteractionFalse", &ButtonInteractions::InteractionFalse);
}

void ButtonInteractions::InteractionTrue() {
    for (const auto& button : interactionButtons)
        if (button) button->interactable = true;
}

void ButtonInteractions::InteractionFalse() {
    for (const auto& button : interactionButtons)
        if (button) button->interactable = false;
}
