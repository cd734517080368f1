#pragma once
// The time machine's receiving zone (tag "TimeMachine", a trigger). It takes
// the parts put into it ("Finish" objects), ticks each off on the night's
// recipe, shows the recipe again half a second later, and when `objectCount`
// parts are in, produces `instantiateObject` and advances the mission. It
// hides itself after every part; the next pick-up shows it again.
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

class NewModeManager;

class TimeMachineController : public platform::Component {
public:
    platform::Ref<platform::Transform> objectPos;          // where a part put in is placed
    platform::Ref<platform::GameObject> instantiateObject;  // produced when complete
    int objectCount = 0;                                   // parts the machine needs
    int counter = 0;                                       // parts accepted so far
    platform::Ref<NewModeManager> newModeManager;          // found in the scene at start

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Called by name half a second after a part of night 0, 1 or 2 goes in.
    void Recipe0TrueAfterTime();
    void Recipe1TrueAfterTime();
    void Recipe2TrueAfterTime();
};
