#pragma once
// Remembers the selected option of a dropdown across launches. Every
// SaveDropDown in the game shares the one key.
#include "platform/scene/Component.h"
#include "platform/ui/Dropdown.h"

class SaveDropDown : public platform::Component {
public:
    platform::Ref<platform::ui::Dropdown> dropDown;  // the dropdown on the same object
    static constexpr const char* prefName = "optionValue";

    void Awake() override;
    void Start() override;
};
