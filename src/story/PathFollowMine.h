#pragma once
// The floating diaper: flies its object along a designer-drawn path for 35
// units of travel, then gives the player the controls and the path line back,
// shows the diaper to pick up and the bed's effect, and removes itself.
#include "platform/paths/EndOfPathInstruction.h"
#include "platform/paths/PathCreator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GameManager;

class PathFollowMine : public platform::Component {
public:
    platform::Ref<platform::paths::PathCreator> pathCreator;
    float speed = 5;  // units per second
    float distanceTravelled = 0;
    platform::paths::EndOfPathInstruction end = platform::paths::EndOfPathInstruction::Loop;
    platform::Ref<platform::GameObject> pickDiaper;   // shown at the end
    platform::Ref<platform::GameObject> playerUI;     // the on-screen controls, shown at the end
    platform::Ref<platform::GameObject> diaperCam;    // hidden at the end
    platform::Ref<platform::GameObject> bedParticle;  // shown at the end
    platform::Ref<GameManager> gameManager;           // found at start

    // The flight ends after this much travel, whatever the path's length.
    static constexpr float kFlightDistance = 35;

    void Start() override;
    void Update() override;

private:
    bool landed_ = false;
};
