#include "prank/TeaserRayController.h"

#include "core/Services.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "prank/ObjectController.h"

NL_REGISTER_COMPONENT(TeaserRayController) {
    t.Field("instantiateObj", &TeaserRayController::instantiateObj);
    t.Field("objectController", &TeaserRayController::objectController);
    t.Field("rewardPanel", &TeaserRayController::rewardPanel);
    t.Field("loadingScreen", &TeaserRayController::loadingScreen);
    t.Method("SetObjectId", &TeaserRayController::SetObjectId);
    t.Method("ShowRewardedVideo", &TeaserRayController::ShowRewardedVideo);
    t.Method("ClosePanel", &TeaserRayController::ClosePanel);
    t.Method("TruePanel", &TeaserRayController::TruePanel);
    t.Method("LoadMenu", &TeaserRayController::LoadMenu);
}

void TeaserRayController::Start() {
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
}

void TeaserRayController::SetObjectId(std::string id) {
    objectID = std::move(id);
}

void TeaserRayController::ShowRewardedVideo() {
    platform::log::Info(objectID);
    if (myAdManager* ads = game::AdManager()) ads->showRewardedVideo(objectID);
}

void TeaserRayController::ClosePanel(platform::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void TeaserRayController::TruePanel(platform::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void TeaserRayController::LoadMenu(int sceneIndex) {
    if (loadingScreen) loadingScreen->SetActive(true);
    world().LoadScene(sceneIndex);
}
