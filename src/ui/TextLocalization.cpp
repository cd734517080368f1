/*
 * Sets the table and key on the LocalizeStringEvent of the same object once, in Start, so changing
 * either field afterwards does not alter the text by itself.
 */
#include "ui/TextLocalization.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"

void TextLocalization::Start() {
    localizeStringEvent = GetComponent<platform::localization::LocalizeStringEvent>();
    if (!localizeStringEvent) {
        platform::log::Error("TextLocalization on '{}' has no LocalizeStringEvent beside it; '{}' is not shown",
                             gameObject().name, key);
        return;
    }
    localizeStringEvent->SetReference(tableId, key);
}

NL_REGISTER_COMPONENT(TextLocalization) {
    t.Field("tableId", &TextLocalization::tableId);
    t.Field("key", &TextLocalization::key);
}
