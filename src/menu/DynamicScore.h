#pragma once
// The menu's remaining-ads counter: a string-table entry with one argument
// ("{0} more ads unlock every level") filled with how many rewarded ads are
// still needed in this run for the story mode or for the night mode.
#include <string>

#include "platform/localization/LocalizedString.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class DynamicScore : public platform::Component {
public:
    platform::localization::LocalizedString localizeStringScore;
    platform::Ref<platform::ui::Text> textComp;
    bool normalLevelBool = true;  // true: the story mode's counter; false: the nights'
    std::string tableId;
    std::string key;

    // Subscribed to the string exactly while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // Re-reads the counter and shows it.
    void UpdateScore();
    void UpdateText(std::string value);
    int getScore();

private:
    int score = 0;  // the count last handed to the string
};
