#pragma once
// The start-up scene's only job: wait a moment, then open the menu.
#include "platform/scene/Component.h"

class InitializeController : public platform::Component {
public:
    float loadingTime = 2;  // seconds of game time before the menu loads

    void Start() override;
    platform::Routine LoadSceneAfterTime(float time);
};
