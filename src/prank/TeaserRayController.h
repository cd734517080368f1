#pragma once
// The prank mode's touch handler. This holds its reward side: the reward
// panel, the reward key of the next rewarded ad and the request itself, the
// panel buttons and leaving the mode. Throwing comes with the rest of the mode.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

class ObjectController;

class TeaserRayController : public platform::Component {
public:
    platform::Ref<platform::GameObject> instantiateObj;  // template of the selection, or none
    platform::Ref<ObjectController> objectController;
    platform::Ref<platform::GameObject> rewardPanel;
    platform::Ref<platform::GameObject> loadingScreen;

    void Start() override;

    void SetObjectId(std::string id);
    void ShowRewardedVideo();
    void ClosePanel(platform::GameObject* panel);
    void TruePanel(platform::GameObject* panel);
    void LoadMenu(int sceneIndex);

    const std::string& rewardKey() const { return objectID; }

private:
    std::string objectID;
};
