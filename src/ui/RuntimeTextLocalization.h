#pragma once
// Lets game code point a text element at another string-table entry at run
// time: mission texts, cutscene pages and dialogue lines all go through it.
#include <string>

#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/Component.h"

class RuntimeTextLocalization : public platform::Component {
public:
    std::string tableId;  // the string table whose entries the text shows
    platform::Ref<platform::localization::LocalizeStringEvent> localizeStringEvent;

    // Shows entry keyIndex of tableId (looked up again on every call).
    void UpdateLocalization(std::string keyIndex);
};
