/*
 * Turns mission and design triggers into analytics events. The three mission triggers differ only
 * in status and suffix and share SendProgression, which builds the event name; the design trigger
 * passes its name on unchanged. Events are dropped, not queued, while AdsOnOff's analytics switch
 * is off, so those sent before the remote answer are lost.
 */
#include "ads/GA_Manager.h"

#include <fmt/format.h>

#include "ads/AdsOnOff.h"
#include "platform/data/Registry.h"
#include "platform/services/Services.h"

namespace {

namespace ps = platform::services;

// mode + " mission" + number + suffix, sent only while analytics is switched on.
void SendProgression(platform::World& world, ps::ProgressionStatus status, const std::string& mode,
                     int missionID, const char* suffix) {
    if (!AdsOnOff::gameanalyticsAdsBool) return;
    // Number and suffix follow without a space: mode "Night", mission 4 and "_started" give "Night
    // mission4_started".
    ps::Services::Of(world).analytics().NewProgressionEvent(
        status, fmt::format("{} mission{}{}", mode, missionID, suffix));
}

}  // namespace

NL_REGISTER_COMPONENT(GA_Manager) {
    t.Method("TriggerMissionStart", &GA_Manager::TriggerMissionStart);
    t.Method("TriggerMissionComplete", &GA_Manager::TriggerMissionComplete);
    t.Method("TriggerMissionFailed", &GA_Manager::TriggerMissionFailed);
    t.Method("TriggerDesignEvent", &GA_Manager::TriggerDesignEvent);
    t.Method("GameanalyticsInitialization", &GA_Manager::GameanalyticsInitialization);
}

void GA_Manager::TriggerMissionStart(std::string mode, int missionID) {
    SendProgression(world(), ps::ProgressionStatus::Start, mode, missionID, "_started");
}

void GA_Manager::TriggerMissionComplete(std::string mode, int missionID) {
    SendProgression(world(), ps::ProgressionStatus::Complete, mode, missionID, "_completed");
}

void GA_Manager::TriggerMissionFailed(std::string mode, int missionID) {
    SendProgression(world(), ps::ProgressionStatus::Fail, mode, missionID, "_failed");
}

void GA_Manager::TriggerDesignEvent(std::string eventName) {
    if (!AdsOnOff::gameanalyticsAdsBool) return;
    platform::services::Services::Of(world()).analytics().NewDesignEvent(eventName);
}

void GA_Manager::GameanalyticsInitialization() {
    // Unlike the events, this does not look at the switch; AdsOnOff starts analytics by its own
    // direct call and does not come through here.
    platform::services::Services::Of(world()).analytics().Initialize();
}
