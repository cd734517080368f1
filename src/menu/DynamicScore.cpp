/*
 * Binds one localised string to a text component and feeds it a count read from the ad manager's
 * static counters. OnEnable reads the count and subscribes; from then on the string hands its text
 * to UpdateText. The count is not polled, so UpdateScore has to be called after a counter changes.
 */
#include "menu/DynamicScore.h"

#include "ads/myAdManager.h"
#include "platform/data/Registry.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(DynamicScore) {
    t.Field("localizeStringScore", &DynamicScore::localizeStringScore);
    t.Field("textComp", &DynamicScore::textComp);
    t.Field("normalLevelBool", &DynamicScore::normalLevelBool);
    t.Field("tableId", &DynamicScore::tableId);
    t.Field("key", &DynamicScore::key);
    t.Method("UpdateScore", &DynamicScore::UpdateScore);
    t.Method("UpdateText", &DynamicScore::UpdateText);
}

void DynamicScore::OnEnable() {
    localizeStringScore.SetReference(tableId, key);
    score = getScore();
    // Set before Subscribe so that text delivered through the subscription already carries the
    // current count.
    localizeStringScore.arguments = {platform::localization::FormatArg(score)};
    localizeStringScore.Subscribe(platform::localization::Localization::Of(world()),
                                  [this](const std::string& text) { UpdateText(text); });
}

void DynamicScore::OnDisable() {
    localizeStringScore.Unsubscribe();
}

void DynamicScore::UpdateScore() {
    score = getScore();
    localizeStringScore.arguments = {platform::localization::FormatArg(score)};
    localizeStringScore.RefreshString();
}

void DynamicScore::UpdateText(std::string value) {
    if (textComp) textComp->text = std::move(value);
}

int DynamicScore::getScore() {
    return normalLevelBool ? myAdManager::normallevelIndex : myAdManager::nightLevelIndex;
}
