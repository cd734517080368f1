#pragma once
// A pressable control. A tap (down and up over the same button) on a usable
// button invokes `onClick`: first the persistent calls from the scene file,
// then the listeners added in code.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    // What a tap does: invokes onClick when the button is active and usable.
    void Click();
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace platform::ui
