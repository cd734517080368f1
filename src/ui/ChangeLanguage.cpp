#include "ui/ChangeLanguage.h"

#include "platform/data/Registry.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace {
constexpr const char* kLocaleKey = "LocaleKey";
}

void ChangeLanguage::Start() {
    auto& store = world().store();
    const int stored = store.GetInt(kLocaleKey, 1);
    // Shows the stored choice; a changed option notifies the dropdown's
    // listeners as if the player had picked it.
    dropdown->SetValue(store.GetInt(kLocaleKey, 1));
    ChangeLocale(stored);
    GetDropDownValue();  // normally dropped: the change above is still waiting
}

void ChangeLanguage::OnDisable() { active = false; }

void ChangeLanguage::ChangeLocale(int localeID) {
    if (active) return;
    StartRoutine(SetLocale(localeID));
}

void ChangeLanguage::GetDropDownValue() { ChangeLocale(dropdown->value); }

platform::Routine ChangeLanguage::SetLocale(int localeID) {
    active = true;
    auto& localization = platform::localization::Localization::Of(world());
    co_await localization.initialization().Wait();
    // An index outside the list selects nothing and stores nothing.
    if (localization.SetSelectedLocale(localeID)) world().store().SetInt(kLocaleKey, localeID);
    active = false;
}

NL_REGISTER_COMPONENT(ChangeLanguage) {
    t.Field("dropdown", &ChangeLanguage::dropdown);
    t.Method("ChangeLocale", &ChangeLanguage::ChangeLocale);
    t.Method("GetDropDownValue", &ChangeLanguage::GetDropDownValue);
    t.Method("SetLocale", &ChangeLanguage::SetLocale);
}
