#pragma once
// Sends progression and design events to analytics while its switch is on.
// Kept alive across scenes by the persistent holder.
#include <string>

#include "platform/scene/Component.h"

class GA_Manager : public platform::Component {
public:
    // mode + " mission" + missionID + "_started" (status start)
    void TriggerMissionStart(std::string mode, int missionID);
    // ... + "_completed" (status complete)
    void TriggerMissionComplete(std::string mode, int missionID);
    // ... + "_failed" (status fail)
    void TriggerMissionFailed(std::string mode, int missionID);
    void TriggerDesignEvent(std::string eventName);
    void GameanalyticsInitialization();
};
