#pragma once
// A camera tour: the virtual cameras of `cameras` are switched on one after
// another, `delayTime` apart; after the last one the night manager is told
// the tour is over and every camera of the tour is switched off again.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class NewModeManager;

class CamrigController : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> cameras;  // in showing order
    float delayTime = 0;                                       // seconds each camera is held
    platform::Ref<NewModeManager> newModeManager;              // found at start

    void Start() override;

    platform::Routine SetCam();
};
