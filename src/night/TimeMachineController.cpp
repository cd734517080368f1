#include "night/TimeMachineController.h"

#include "night/NewModeManager.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(TimeMachineController) {
    t.Field("objectPos", &TimeMachineController::objectPos);
    t.Field("instantiateObject", &TimeMachineController::instantiateObject);
    t.Field("objectCount", &TimeMachineController::objectCount);
    t.Field("counter", &TimeMachineController::counter);
    t.Field("newModeManager", &TimeMachineController::newModeManager);
    t.Method("Recipe0TrueAfterTime", &TimeMachineController::Recipe0TrueAfterTime);
    t.Method("Recipe1TrueAfterTime", &TimeMachineController::Recipe1TrueAfterTime);
    t.Method("Recipe2TrueAfterTime", &TimeMachineController::Recipe2TrueAfterTime);
}

void TimeMachineController::Start() {}
void TimeMachineController::OnTriggerEnter(platform::Collider& /*other*/) {}
void TimeMachineController::Recipe0TrueAfterTime() {}
void TimeMachineController::Recipe1TrueAfterTime() {}
void TimeMachineController::Recipe2TrueAfterTime() {}
