#include "night/NewModeInteractController.h"

#include "night/NewModeManager.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(NewModeInteractController) {
    t.Field("originTransform", &NewModeInteractController::originTransform);
    t.Field("layerMask", &NewModeInteractController::layerMask);
    t.Field("rayLength", &NewModeInteractController::rayLength);
    t.Field("crossHead", &NewModeInteractController::crossHead);
    t.Field("newModeManager", &NewModeInteractController::newModeManager);
    t.Method("CheckRaycast", &NewModeInteractController::CheckRaycast);
    t.Method("InteractItem", &NewModeInteractController::InteractItem);
    t.Method("DropMachineObject", &NewModeInteractController::DropMachineObject);
    t.Method("PickTaskObject", &NewModeInteractController::PickTaskObject);
}

void NewModeInteractController::Update() {}
void NewModeInteractController::CheckRaycast() {}
void NewModeInteractController::InteractItem() {}
void NewModeInteractController::DropMachineObject(bool /*inMachine*/) {}
void NewModeInteractController::PickTaskObject() {}
