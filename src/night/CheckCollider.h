#pragma once
// Sits on the object whose trigger meets the house's zones (tags "Stairs",
// "Kitchen", "BabyRoom", "Vacuum", "Horror"): entering one starts the next
// dialogue or advances the mission, and switches the zone off so it acts once.
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

class NewModeManager;

class CheckCollider : public platform::Component {
public:
    platform::Ref<NewModeManager> newModeManager;

    void OnTriggerEnter(platform::Collider& other) override;
};
