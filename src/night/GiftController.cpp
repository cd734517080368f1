/*
 * Waits once after the start, then hands the object to the physics with an upward push and an
 * optional effect. Start looks the rigidbody up before starting the routine, which relies on that
 * stored reference.
 */
#include "night/GiftController.h"

#include "platform/data/Registry.h"
#include "platform/math/Math.h"

NL_REGISTER_COMPONENT(GiftController) {
    t.Field("force", &GiftController::force);
    t.Field("opentime", &GiftController::opentime);
    t.Field("bamEffect", &GiftController::bamEffect);
    t.Field("isPunch", &GiftController::isPunch);
    t.Method("GiftOpenAfterTime", &GiftController::GiftOpenAfterTime);
}

void GiftController::Start() {
    rigidbody = GetComponent<platform::Rigidbody>();
    StartRoutine(GiftOpenAfterTime(opentime));
}

platform::Routine GiftController::GiftOpenAfterTime(float time) {
    co_await platform::Seconds{time};
    if (platform::Rigidbody* body = rigidbody.get()) {
        // Forces do not move a kinematic body, so this is cleared before AddForce.
        body->isKinematic = false;
        // Continuous force for one physics step: a throw, not a jolt.
        body->AddForce(platform::Vec3(0, 1, 0) * force, platform::ForceMode::Force);
    }
    // Outside the body test, so the effect does not depend on a rigidbody.
    if (isPunch)
        if (platform::GameObject* effect = bamEffect.get()) effect->SetActive(true);
}
