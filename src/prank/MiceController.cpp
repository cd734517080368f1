/*
 * Starts one endless tween on the mouse's transform and uses its step callback to reverse the
 * heading at each end of the run.
 */
#include "prank/MiceController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/Transform.h"

NL_REGISTER_COMPONENT(MiceController) {
    t.Field("micePos", &MiceController::micePos);
    t.Field("movementSpeed", &MiceController::movementSpeed);
    t.Field("moveBehaviour", &MiceController::moveBehaviour);
    t.Field("loopType", &MiceController::loopType);
    t.Field("dir", &MiceController::dir);
}

void MiceController::Start() {
    platform::tween::Tween::Move(transform(), micePos, movementSpeed)
        .SetEase(moveBehaviour)
        .SetLoops(-1, loopType)
        .OnStepComplete([this] { LoopComplete(); });
}

void MiceController::LoopComplete() {
    platform::log::Info("loop complete");
    // Flipped before it is applied: from 0 the turns give 180, 0, 180. Any start value other than
    // 180 also becomes 180 first.
    dir = dir == 180 ? 0 : 180;
    // Euler order z, then x, then y, which is how the engine reads angles.
    transform().SetLocalEulerAngles({-90, 90, dir});
}
