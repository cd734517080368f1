/*
 * Opens a night by running one of two coroutines chosen in Start. One plays through a timed intro
 * and the other cuts to play after a short wait, and both finish by hiding the fade and then
 * showing the player and the controls. References are resolved again after the waits, so one that
 * is empty by then is skipped.
 */
#include "night/CutsceneController.h"

#include "core/FadeController.h"
#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "story/GameManager.h"

NL_REGISTER_COMPONENT(CutsceneController) {
    t.Field("cutsceneBool", &CutsceneController::cutsceneBool);
    t.Field("gameplaySound", &CutsceneController::gameplaySound);
    t.Field("fireSound", &CutsceneController::fireSound);
    t.Field("fadeController", &CutsceneController::fadeController);
    t.Field("playerControls", &CutsceneController::playerControls);
    t.Field("player", &CutsceneController::player);
    t.Field("cutsceneCam", &CutsceneController::cutsceneCam);
    t.Field("fadePanel", &CutsceneController::fadePanel);
    t.Field("newModeManager", &CutsceneController::newModeManager);
    t.Method("GameplaySoundPlayerAfterTime", &CutsceneController::GameplaySoundPlayerAfterTime);
    t.Method("DirectGameplayAfterTime", &CutsceneController::DirectGameplayAfterTime);
}

// Unwired scene objects are skipped.
using night::SetShown;

void CutsceneController::Start() {
    SetShown(fadePanel, true);
    // The intro is the first night's only; every later night starts at once.
    if (!cutsceneBool || GameManager::nightIndex != 0) {
        // The return below keeps the intro from being started as well, since both routines drive
        // the same camera, fade and sound.
        StartRoutine(DirectGameplayAfterTime(1));
        return;
    }
    if (FadeController* fade = fadeController.get()) fade->HideFade();
    // With these waits the sound starts at 10 s, the fade at 14 s, the camera goes off at 15 s and
    // the player appears at 16 s.
    StartRoutine(GameplaySoundPlayerAfterTime(10, 4, 1, 1));
    if (NewModeManager* manager = newModeManager.get())
        SetShown(manager->playerControls, false);
    else
        platform::log::Error("CutsceneController on '{}': 'newModeManager' is not set; the controls stay on during the intro",
                             gameObject().name);
}

// Each argument is the wait before the next step, not a point in time, so lengthening one delays
// the steps after it.
platform::Routine CutsceneController::GameplaySoundPlayerAfterTime(float time, float fadeTime,
                                                                   float gameTime, float controlsTime) {
    co_await platform::Seconds{time};
    if (auto* sound = gameplaySound.get()) sound->Play();
    co_await platform::Seconds{fadeTime};
    if (FadeController* fade = fadeController.get()) {
        fade->gameObject().SetActive(true);
        fade->ShowFade();
    }
    co_await platform::Seconds{gameTime};
    // Falls between ShowFade and HideFade, and the player is shown only after a further wait.
    SetShown(cutsceneCam, false);
    co_await platform::Seconds{controlsTime};
    if (FadeController* fade = fadeController.get()) fade->HideFade();
    SetShown(player, true);
    SetShown(playerControls, true);
}

platform::Routine CutsceneController::DirectGameplayAfterTime(float time) {
    // The camera and sounds change ahead of the wait; the player and controls follow `time`
    // seconds later.
    SetShown(cutsceneCam, false);
    if (auto* sound = fireSound.get()) sound->Stop();
    if (auto* sound = gameplaySound.get()) sound->Play();
    co_await platform::Seconds{time};
    if (FadeController* fade = fadeController.get()) fade->HideFade();
    SetShown(player, true);
    SetShown(playerControls, true);
}
