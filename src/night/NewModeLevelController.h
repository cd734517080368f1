#pragma once
// Chooses the night the night scene plays: enables that night's content,
// puts the player at the night's start, aims the camera and reports the
// night's start to analytics. Runs in Awake, before anything of the scene
// starts, so the managers and the mission texts see the chosen night.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

class NewModeManager;

class NewModeLevelController : public platform::Component {
public:
    bool testLevelBool = false;  // play testLevelIndex instead of the chosen night
    int testLevelIndex = 0;
    int levelIndex = 0;  // the night being played (0-based); read by the mission texts
    std::vector<platform::Ref<platform::GameObject>> levels;        // content root per night
    std::vector<platform::Ref<platform::Transform>> playerPositions;  // start per night (local position)
    std::vector<platform::Vec2> playerRotations;                      // x yaw, y pitch per night
    platform::Ref<NewModeManager> newModeManager;

    void Awake() override;
};
