#pragma once
// The cleaning zone of the broom or the vacuum (a trigger): destroys every
// dirt piece that enters it and tells the piece's group. When it starts it
// registers itself as the manager's vacuum zone and sound.
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

class NewModeManager;

class BroomTrigger : public platform::Component {
public:
    platform::Ref<NewModeManager> newModeManager;  // found in the scene at start

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
