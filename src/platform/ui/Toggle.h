#pragma once
// An on/off switch. A tap on a usable toggle flips `isOn`; `graphic` (the
// check mark) is shown only while it is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui {

class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    // Listeners hear the change (none when the value stays).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowState();
};

}  // namespace platform::ui
