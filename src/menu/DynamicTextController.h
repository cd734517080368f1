#pragma once
// A text bound to one string-table entry with one whole-number argument
// ("Level {0}"); UpdateScore(n) shows the entry with n. It follows the
// language like every other localised text.
#include <string>

#include "platform/localization/LocalizedString.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class DynamicTextController : public platform::Component {
public:
    platform::localization::LocalizedString localizeStringScore;
    platform::Ref<platform::ui::Text> textComp;
    std::string tableId;
    std::string key;

    void Start() override;
    void OnDestroy() override;

    void UpdateScore(int myIndex);
    void UpdateText(std::string value);
    int getScore();

private:
    int score = 0;  // the number last handed to the string
};
