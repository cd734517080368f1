#pragma once
// Switches a group of buttons between usable and greyed out at once (the
// prank mode greys its object bar between throws).
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

class ButtonInteractions : public platform::Component {
public:
    std::vector<platform::Ref<platform::ui::Button>> interactionButtons;

    void InteractionTrue();
    void InteractionFalse();
};
