#pragma once
// The player's controller. Today it holds the camera's yaw and pitch, which
// the managers write, and turns the camera target to them after every frame's
// updates; walking, gravity, jumping and the touch-drag camera come with the
// player controls.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TouchField.h"

class ThirdPersonController : public platform::Component {
public:
    float _camrigTargetYaw = 0;                              // degrees, camera heading
    float _camrigTargetPitch = 0;                            // degrees, positive looks down
    platform::Ref<platform::GameObject> CamrigCameraTarget;  // what the virtual camera follows
    platform::Ref<platform::ui::Joystick> joystick;
    platform::Ref<platform::ui::TouchField> touch;

    void LateUpdate() override;
};
