/*
 * Flips a target weight on a timer and eases the current weight toward it, frame by frame. Start
 * copies the constraint's sources; Update changes the first entry of that copy and assigns the
 * whole list back.
 */
#include "night/HeadController.h"

#include <algorithm>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(HeadController) {
    t.Field("smoothHead", &HeadController::smoothHead);
    t.Field("timeRate", &HeadController::timeRate);
}

void HeadController::Start() {
    multiAimConstraint = GetComponent<platform::animation::MultiAimConstraint>();
    if (multiAimConstraint) data = multiAimConstraint->sourceObjects;
    // From the application's start, not the scene's: a scene entered late
    // flips on its first frame.
    nextTime = timeRate;
}

void HeadController::Update() {
    const double now = world().time.time;
    if (now > nextTime) {
        // Counted from now, so one long frame causes a single flip.
        nextTime = static_cast<float>(now + timeRate);
        weightBool = !weightBool;
    }
    const float target = weightBool ? 1.0f : 0.0f;
    // With `smoothHead` 0.5 and target 1, the weight goes 0, 0.5, 0.75.
    activeWeight += (target - activeWeight) * std::clamp(smoothHead, 0.0f, 1.0f);
    if (data.empty()) return;
    data[0].weight = activeWeight;
    if (auto* aim = multiAimConstraint.get()) aim->sourceObjects = data;
}
