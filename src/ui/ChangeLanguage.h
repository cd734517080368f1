#pragma once
// The language selector: a dropdown whose option i selects locale i of the
// available-locales list, remembered across launches in "LocaleKey".
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Dropdown.h"

class ChangeLanguage : public platform::Component {
public:
    platform::Ref<platform::ui::Dropdown> dropdown;
    bool active = false;  // a change is in progress; further requests are dropped

    void Start() override;
    // A change stopped halfway (the selector was switched off while waiting)
    // must not leave the selector refusing every later request.
    void OnDisable() override;

    void ChangeLocale(int localeID);
    // ChangeLocale with the dropdown's current option; the dropdown's
    // value-change event calls it (scene wiring).
    void GetDropDownValue();
    // Waits for the localisation facility, then selects and stores the locale.
    platform::Routine SetLocale(int localeID);
};
