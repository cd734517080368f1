#include "night/CamrigController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
// TODO(night-c): include the night manager once its header is on main.

NL_REGISTER_COMPONENT(CamrigController) {
    t.Field("cameras", &CamrigController::cameras);
    t.Field("delayTime", &CamrigController::delayTime);
    t.Method("SetCam", &CamrigController::SetCam);
}

void CamrigController::Start() {
    StartRoutine(SetCam());
}

platform::Routine CamrigController::SetCam() {
    co_return;
}
