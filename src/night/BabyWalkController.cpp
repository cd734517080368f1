#include "night/BabyWalkController.h"

#include "night/NewModeManager.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(BabyWalkController) {
    t.Field("agent", &BabyWalkController::agent);
    t.Field("anim", &BabyWalkController::anim);
    t.Field("walkBool", &BabyWalkController::walkBool);
    t.Field("pos", &BabyWalkController::pos);
    t.Field("headAim", &BabyWalkController::headAim);
    t.Field("rig", &BabyWalkController::rig);
    t.Field("newModeManager", &BabyWalkController::newModeManager);
    t.Field("once", &BabyWalkController::once);
    t.Method("FollowPos", &BabyWalkController::FollowPos);
    t.Method("ZeroRigAfterTime", &BabyWalkController::ZeroRigAfterTime);
}

void BabyWalkController::Start() {}
void BabyWalkController::Update() {}
void BabyWalkController::OnTriggerEnter(platform::Collider& /*other*/) {}
void BabyWalkController::FollowPos() {}
platform::Routine BabyWalkController::ZeroRigAfterTime(float /*time*/) { co_return; }
platform::BoxCollider* BabyWalkController::Body() const { return nullptr; }
