#include "night/NewModeManager.h"

#include "core/FadeController.h"
#include "night/NewModeInteractController.h"
#include "platform/data/Registry.h"
#include "player/ThirdPersonController.h"
#include "story/MinimapFinder.h"

NL_REGISTER_COMPONENT(NewModeManager) {
    t.Field("torchButton", &NewModeManager::torchButton);
    t.Field("torchLight", &NewModeManager::torchLight);
    t.Field("torchOn", &NewModeManager::torchOn);
    t.Field("interactButton", &NewModeManager::interactButton);
    t.Field("broomButton", &NewModeManager::broomButton);
    t.Field("vacuumButton", &NewModeManager::vacuumButton);
    t.Field("skipButton", &NewModeManager::skipButton);
    t.Field("pauseButton", &NewModeManager::pauseButton);
    t.Field("newModeInteractController", &NewModeManager::newModeInteractController);
    t.Field("playerControls", &NewModeManager::playerControls);
    t.Field("joystick", &NewModeManager::joystick);
    t.Field("touchField", &NewModeManager::touchField);
    // TODO: t.Field("textController", ...) once its class lands
    t.Field("fadeController", &NewModeManager::fadeController);
    t.Field("objectSound", &NewModeManager::objectSound);
    t.Field("broomClip", &NewModeManager::broomClip);
    t.Field("glassBreak", &NewModeManager::glassBreak);
    t.Field("dropObject", &NewModeManager::dropObject);
    t.Field("instantiateObject", &NewModeManager::instantiateObject);
    t.Field("pickClip", &NewModeManager::pickClip);
    t.Field("ovenSound", &NewModeManager::ovenSound);
    t.Field("doorKnock", &NewModeManager::doorKnock);
    t.Field("horrorSound", &NewModeManager::horrorSound);
    t.Field("scarySound", &NewModeManager::scarySound);
    t.Field("flameSound", &NewModeManager::flameSound);
    t.Field("pingSound", &NewModeManager::pingSound);
    t.Field("TalkClickSound", &NewModeManager::TalkClickSound);
    t.Field("broomAnim", &NewModeManager::broomAnim);
    t.Field("camrigVirtualCamera", &NewModeManager::camrigVirtualCamera);
    t.Field("vacuumCollider", &NewModeManager::vacuumCollider);
    t.Field("vacuumAudio", &NewModeManager::vacuumAudio);
    t.Field("vacuumOn", &NewModeManager::vacuumOn);
    t.Field("vacuum", &NewModeManager::vacuum);
    t.Field("nightText", &NewModeManager::nightText);
    t.Field("pausePanel", &NewModeManager::pausePanel);
    t.Field("loadingPanel", &NewModeManager::loadingPanel);
    t.Field("thirdPersonController", &NewModeManager::thirdPersonController);
    t.Field("magicOven", &NewModeManager::magicOven);
    // TODO: t.Field("newModeLevelController", ...) once its class lands
    // TODO: t.Field("outDoor", ...) once its class lands
    // TODO: t.Field("inDoor", ...) once its class lands
    t.Field("doorCutsceneCam", &NewModeManager::doorCutsceneCam);
    t.Field("minimapFinder", &NewModeManager::minimapFinder);
    t.Field("machineArrow", &NewModeManager::machineArrow);
    t.Field("recipe0Button", &NewModeManager::recipe0Button);
    t.Field("recipe1Button", &NewModeManager::recipe1Button);
    t.Field("recipe2Button", &NewModeManager::recipe2Button);
    t.Field("lighterRecipe", &NewModeManager::lighterRecipe);
    t.Field("loadingAdPanel", &NewModeManager::loadingAdPanel);
    t.Field("totalTimer", &NewModeManager::totalTimer);
    t.Field("currentTimer", &NewModeManager::currentTimer);
    t.Field("playerPositions", &NewModeManager::playerPositions);
    t.Field("playerLook", &NewModeManager::playerLook);
    t.Field("gameBG", &NewModeManager::gameBG);
    t.Field("lastMissionSound", &NewModeManager::lastMissionSound);
    t.Field("babyPosses", &NewModeManager::babyPosses);
    t.Field("timer", &NewModeManager::timer);
    t.Field("spray", &NewModeManager::spray);
    t.Field("lighter", &NewModeManager::lighter);
    t.Field("cameraHorrorBaby", &NewModeManager::cameraHorrorBaby);
    t.Field("bloodImage", &NewModeManager::bloodImage);
    t.Field("flame", &NewModeManager::flame);
    t.Field("babyFlame", &NewModeManager::babyFlame);
    // TODO: t.Field("timerController", ...) once its class lands
    t.Field("once", &NewModeManager::once);

    t.Method("SetupButtons", &NewModeManager::SetupButtons);
    t.Method("LaodingAdFunc", &NewModeManager::LaodingAdFunc);
    t.Method("TorchOnOff", &NewModeManager::TorchOnOff);
    t.Method("DoorInteract", &NewModeManager::DoorInteract);
    t.Method("DoBroom", &NewModeManager::DoBroom);
    t.Method("DoVacuum", &NewModeManager::DoVacuum);
    t.Method("DropBroom", &NewModeManager::DropBroom);
    t.Method("DropVacuum", &NewModeManager::DropVacuum);
    t.Method("PauseGame", &NewModeManager::PauseGame);
    t.Method("ResumeGame", &NewModeManager::ResumeGame);
    t.Method("GotoMenu", &NewModeManager::GotoMenu);
    t.Method("OpenPanel", &NewModeManager::OpenPanel);
    t.Method("ClosePanel", &NewModeManager::ClosePanel);
    t.Method("ResetTouchAndJoystick", &NewModeManager::ResetTouchAndJoystick);
    t.Method("ShowMyDialogue", &NewModeManager::ShowMyDialogue);
    t.Method("SetupDialogue", &NewModeManager::SetupDialogue);
    t.Method("SetupMagicOven", &NewModeManager::SetupMagicOven);
    t.Method("BakeCakeInOven", &NewModeManager::BakeCakeInOven);
    t.Method("SetupNightFade", &NewModeManager::SetupNightFade);
    t.Method("SetupNightFinish", &NewModeManager::SetupNightFinish);
    t.Method("NightLevelCompleteUnlock", &NewModeManager::NightLevelCompleteUnlock);
    t.Method("SetupBabyFlame", &NewModeManager::SetupBabyFlame);
    t.Method("SetupDoorCutscene", &NewModeManager::SetupDoorCutscene);
    t.Method("SetupLockedDoor", &NewModeManager::SetupLockedDoor);
    t.Method("SetupPlayerPosition", &NewModeManager::SetupPlayerPosition);
    t.Method("SetupNightFail", &NewModeManager::SetupNightFail);
    t.Method("StartTimer", &NewModeManager::StartTimer);
    t.Method("SetupCamTrue", &NewModeManager::SetupCamTrue);
    t.Method("SetupCamFalse", &NewModeManager::SetupCamFalse);
    t.Method("CloseRecepie", &NewModeManager::CloseRecepie);
    t.Method("LoadPanelAdAfterTime", &NewModeManager::LoadPanelAdAfterTime);
    t.Method("LoadSceneAfterTime", &NewModeManager::LoadSceneAfterTime);
    t.Method("HideFadeAfterTime", &NewModeManager::HideFadeAfterTime);
    t.Method("NormalNoiseAfterTime", &NewModeManager::NormalNoiseAfterTime);
    t.Method("BakeCakeAfterTime", &NewModeManager::BakeCakeAfterTime);
    t.Method("ShowFadeAfterTime", &NewModeManager::ShowFadeAfterTime);
    t.Method("SetupTimeGameplay", &NewModeManager::SetupTimeGameplay);
    t.Method("ReloadLevel", &NewModeManager::ReloadLevel);
    t.Method("NightFinishAfterTime", &NewModeManager::NightFinishAfterTime);
    t.Method("PlayerControlsTrueAfterTime", &NewModeManager::PlayerControlsTrueAfterTime);
    t.Method("SetupCamAfterTime", &NewModeManager::SetupCamAfterTime);
}

void NewModeManager::Start() {}
void NewModeManager::Update() {}
void NewModeManager::SetupButtons() {}
void NewModeManager::LaodingAdFunc() {}
void NewModeManager::TorchOnOff() {}
void NewModeManager::DoorInteract() {}
void NewModeManager::DoBroom() {}
void NewModeManager::DoVacuum() {}
void NewModeManager::DropBroom() {}
void NewModeManager::DropVacuum() {}
void NewModeManager::PauseGame() {}
void NewModeManager::ResumeGame() {}
void NewModeManager::GotoMenu() {}
void NewModeManager::OpenPanel(platform::GameObject* /*panel*/) {}
void NewModeManager::ClosePanel(platform::GameObject* /*panel*/) {}
void NewModeManager::ResetTouchAndJoystick() {}
void NewModeManager::ShowMyDialogue() {}
void NewModeManager::SetupDialogue() {}
void NewModeManager::SetupMagicOven() {}
void NewModeManager::BakeCakeInOven() {}
void NewModeManager::SetupNightFade() {}
void NewModeManager::SetupNightFinish() {}
void NewModeManager::NightLevelCompleteUnlock() {}
void NewModeManager::SetupBabyFlame() {}
void NewModeManager::SetupDoorCutscene() {}
void NewModeManager::SetupLockedDoor() {}
void NewModeManager::SetupPlayerPosition() {}
void NewModeManager::SetupNightFail() {}
void NewModeManager::StartTimer() {}
void NewModeManager::SetupCamTrue() {}
void NewModeManager::SetupCamFalse() {}
void NewModeManager::CloseRecepie(platform::GameObject* /*cam*/) {}
platform::Routine NewModeManager::LoadPanelAdAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::LoadSceneAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::HideFadeAfterTime(float /*time*/, float /*time2*/) {
    co_return;
}
platform::Routine NewModeManager::NormalNoiseAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::BakeCakeAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::ShowFadeAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::SetupTimeGameplay() {
    co_return;
}
platform::Routine NewModeManager::ReloadLevel() {
    co_return;
}
platform::Routine NewModeManager::NightFinishAfterTime() {
    co_return;
}
platform::Routine NewModeManager::PlayerControlsTrueAfterTime(float /*time*/) {
    co_return;
}
platform::Routine NewModeManager::SetupCamAfterTime(float /*time*/, platform::GameObject* /*cam*/) {
    co_return;
}
