#include "night/CheckCollider.h"

#include "night/NewModeManager.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(CheckCollider) {
    t.Field("newModeManager", &CheckCollider::newModeManager);
}

void CheckCollider::OnTriggerEnter(platform::Collider& /*other*/) {}
