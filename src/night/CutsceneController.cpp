#include "night/CutsceneController.h"

#include "core/FadeController.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(CutsceneController) {
    t.Field("cutsceneBool", &CutsceneController::cutsceneBool);
    t.Field("gameplaySound", &CutsceneController::gameplaySound);
    t.Field("fireSound", &CutsceneController::fireSound);
    t.Field("fadeController", &CutsceneController::fadeController);
    t.Field("playerControls", &CutsceneController::playerControls);
    t.Field("player", &CutsceneController::player);
    t.Field("cutsceneCam", &CutsceneController::cutsceneCam);
    t.Field("fadePanel", &CutsceneController::fadePanel);
    // TODO(night-c): "newModeManager" registers once the night manager's header is on main.
    t.Method("GameplaySoundPlayerAfterTime", &CutsceneController::GameplaySoundPlayerAfterTime);
    t.Method("DirectGameplayAfterTime", &CutsceneController::DirectGameplayAfterTime);
}

void CutsceneController::Start() {}

platform::Routine CutsceneController::GameplaySoundPlayerAfterTime(float, float, float, float) {
    co_return;
}

platform::Routine CutsceneController::DirectGameplayAfterTime(float) {
    co_return;
}
