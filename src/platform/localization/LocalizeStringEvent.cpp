/*
 * Ties a LocalizedString to a component's life: enabling subscribes it, disabling ends that, and
 * each text it hands over passes through Deliver to the label and the listeners. The setters only
 * change the reference, which triggers delivery itself.
 */
#include "platform/localization/LocalizeStringEvent.h"

#include "platform/data/Registry.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace platform::localization {

void LocalizeStringEvent::SetTable(std::string table) { SetReference(std::move(table), stringReference.entry); }

void LocalizeStringEvent::SetEntry(std::string entry) { SetReference(stringReference.table, std::move(entry)); }

void LocalizeStringEvent::SetReference(std::string table, std::string entry) {
    // Delivers at once when subscribed and ready; otherwise on enable or readiness.
    stringReference.SetReference(std::move(table), std::move(entry));
}

void LocalizeStringEvent::RefreshString() { stringReference.RefreshString(); }

void LocalizeStringEvent::OnEnable() {
    // The handler captures this component, so OnDisable has to end the subscription. When the
    // facility is ready, the text arrives during this call.
    stringReference.Subscribe(Localization::Of(world()), [this](const std::string& t) { Deliver(t); });
}

void LocalizeStringEvent::OnDisable() { stringReference.Unsubscribe(); }

void LocalizeStringEvent::Deliver(const std::string& text) {
    // Stored first, so a listener that calls text() already sees the new value.
    text_ = text;
    if (auto* label = GetComponent<ui::Text>()) label->text = text;
    onUpdateString.Invoke(text);
}

NL_REGISTER_COMPONENT(LocalizeStringEvent) {
    t.Field("stringReference", &LocalizeStringEvent::stringReference);
    t.Field("onUpdateString", &LocalizeStringEvent::onUpdateString);
    t.Method("RefreshString", &LocalizeStringEvent::RefreshString);
}

}  // namespace platform::localization
