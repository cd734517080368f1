#pragma once
// Points a text element at one fixed string-table entry when it starts.
#include <string>

#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/Component.h"

class TextLocalization : public platform::Component {
public:
    std::string tableId;
    std::string key;
    platform::Ref<platform::localization::LocalizeStringEvent> localizeStringEvent;

    void Start() override;
};
