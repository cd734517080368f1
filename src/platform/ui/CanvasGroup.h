#pragma once
// One opacity and two switches for an object and everything under it. Groups
// nest: opacities multiply and either switch turned off anywhere above wins,
// up to a group with `ignoreParentGroups`. A disabled CanvasGroup component
// has no effect.
#include "platform/scene/Component.h"
#include "platform/ui/Clamped01.h"

namespace platform::ui {

class CanvasGroup : public Component {
public:
    Clamped01 alpha = 1.0f;       // clamped to 0..1 on every write
    bool interactable = true;     // controls beneath accept input
    bool blocksRaycasts = true;   // graphics beneath can be hit by pointers
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of every enabled group on `object` and above it.
    static State Effective(const GameObject& object);
};

}  // namespace platform::ui
