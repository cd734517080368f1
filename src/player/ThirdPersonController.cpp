#include "player/ThirdPersonController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ThirdPersonController) {
    t.Field("_camrigTargetYaw", &ThirdPersonController::_camrigTargetYaw);
    t.Field("_camrigTargetPitch", &ThirdPersonController::_camrigTargetPitch);
    t.Field("CamrigCameraTarget", &ThirdPersonController::CamrigCameraTarget);
    t.Field("joystick", &ThirdPersonController::joystick);
    t.Field("touch", &ThirdPersonController::touch);
}

void ThirdPersonController::LateUpdate() {
    if (platform::GameObject* target = CamrigCameraTarget.get())
        target->transform().SetEulerAngles({_camrigTargetPitch, _camrigTargetYaw, 0});
}
