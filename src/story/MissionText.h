#pragma once
// One step of a story level's mission chain. With the DestinationController
// on the same object it shows the step's mission text, enables the objects
// of `placedObject` and disables those of `falseObjects`, and starts the
// story manager's staged effects the switches ask for. It acts when it
// starts (the story book), when something enters the box-collider zone on
// its object (once: the zone switches itself off), and when the player uses
// the step through the cross-hair (OnInteractItem).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class DestinationController;
class GameManager;

class MissionText : public platform::Component {
public:
    std::string missionText;                          // string-table key shown by this step
    platform::audio::AudioClipPtr phoneClip;          // the call played when the phone is answered
    platform::Ref<platform::GameObject> phoneText;    // subtitle shown during the call
    platform::Ref<platform::GameObject> layerObject;  // made usable by an assignLayer placement
    std::vector<platform::Ref<platform::GameObject>> placedObject;  // enabled when the step fires
    std::vector<platform::Ref<platform::GameObject>> falseObjects;  // disabled when the step fires
    platform::Ref<GameManager> gameManager;                         // found at start
    platform::Ref<DestinationController> destinationController;     // same object, found at start

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnInteractItem();
    platform::Routine FireCoolDownAfterTime(float time);

    // Enables placedObject, then disables falseObjects, each in list order.
    void ApplyLists();
    // The step's text on the story manager's mission line.
    void ShowMissionText();

private:
    // Found now if the component has not started yet (a step used or entered
    // in the frame it appeared).
    GameManager* Manager();
    DestinationController* Record();
    // Logs "Player enter", switches the zone off and applies the lists.
    void FireLists();
};
