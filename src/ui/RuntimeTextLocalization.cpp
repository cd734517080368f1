/*
 * Passes a table id and an entry key to the LocalizeStringEvent on the same object, which is
 * looked up afresh for each call.
 */
#include "ui/RuntimeTextLocalization.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"

void RuntimeTextLocalization::UpdateLocalization(std::string keyIndex) {
    localizeStringEvent = GetComponent<platform::localization::LocalizeStringEvent>();
    if (!localizeStringEvent) {
        // A scene mistake; the caller's own sequence must still go on.
        platform::log::Error("RuntimeTextLocalization on '{}' has no LocalizeStringEvent beside it; '{}' is not shown",
                             gameObject().name, keyIndex);
        return;
    }
    // keyIndex is moved away here, so nothing after this line may read it.
    localizeStringEvent->SetReference(tableId, std::move(keyIndex));
}

NL_REGISTER_COMPONENT(RuntimeTextLocalization) {
    t.Field("tableId", &RuntimeTextLocalization::tableId);
    t.Method("UpdateLocalization", &RuntimeTextLocalization::UpdateLocalization);
}
