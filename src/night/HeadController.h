#pragma once
// Turns a character's head toward its aim target and back again, switching
// the target weight every `timeRate` seconds and easing toward it per frame.
#include <vector>

#include "platform/animation/RigConstraint.h"
#include "platform/scene/Component.h"

class HeadController : public platform::Component {
public:
    platform::Ref<platform::animation::MultiAimConstraint> multiAimConstraint;  // same object, found at start
    std::vector<platform::animation::WeightedTransform> data;  // working copy of its sources
    float smoothHead = 0;    // fraction per frame, clamped to 0..1
    float activeWeight = 0;  // current weight of source 0
    float timeRate = 0;      // seconds between toggles
    float nextTime = 0;      // application time of the next toggle
    bool weightBool = false; // true: look at the target

    void Start() override;
    void Update() override;
};
