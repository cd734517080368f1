/*
 * Puts the stored option index into the dropdown at start, and stores and saves the new index on
 * each value change.
 */
#include "ui/SaveDropDown.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

void SaveDropDown::Awake() {
    dropDown = GetComponent<platform::ui::Dropdown>();
    dropDown->onValueChanged.AddListener(*this, [this](int) {
        auto& store = world().store();
        store.SetInt(prefName, dropDown->value);
        store.Save();
    });
}

// With nothing stored yet, option 0 is selected.
void SaveDropDown::Start() { dropDown->SetValue(world().store().GetInt(prefName, 0)); }

NL_REGISTER_COMPONENT(SaveDropDown) {}
