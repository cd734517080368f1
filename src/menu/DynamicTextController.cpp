/*
 * Shows a number inside one localised string, with the caller supplying the number. Start binds
 * and subscribes the string, UpdateScore replaces its argument and refreshes it, and UpdateText
 * writes the text that comes back. The subscription lasts from Start to OnDestroy and is not
 * dropped when the component is disabled.
 */
#include "menu/DynamicTextController.h"

#include "platform/data/Registry.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(DynamicTextController) {
    t.Field("localizeStringScore", &DynamicTextController::localizeStringScore);
    t.Field("textComp", &DynamicTextController::textComp);
    t.Field("tableId", &DynamicTextController::tableId);
    t.Field("key", &DynamicTextController::key);
    t.Method("UpdateScore", &DynamicTextController::UpdateScore);
    t.Method("UpdateText", &DynamicTextController::UpdateText);
}

void DynamicTextController::Start() {
    localizeStringScore.SetReference(tableId, key);
    localizeStringScore.arguments = {platform::localization::FormatArg(score)};
    localizeStringScore.Subscribe(platform::localization::Localization::Of(world()),
                                  [this](const std::string& text) { UpdateText(text); });
}

void DynamicTextController::OnDestroy() {
    localizeStringScore.Unsubscribe();
}

void DynamicTextController::UpdateScore(int myIndex) {
    // Kept because Start builds the argument from score: UpdateScore(3) before Start makes Start
    // use 3 rather than 0.
    score = myIndex;
    localizeStringScore.arguments = {platform::localization::FormatArg(myIndex)};
    localizeStringScore.RefreshString();
}

void DynamicTextController::UpdateText(std::string value) {
    if (textComp) textComp->text = std::move(value);
}

int DynamicTextController::getScore() {
    return 0;
}
