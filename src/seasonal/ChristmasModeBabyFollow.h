#pragma once
// A keyboard test of the baby's ragdoll: P lets the baby go as a loose
// physics body pushed forward. Phones have no P key.
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class ChristmasModeBabyFollow : public platform::Component {
public:
    platform::Ref<platform::Transform> followTransform;  // not read
    platform::Ref<platform::Rigidbody> spineBody;
    platform::Ref<platform::animation::Animator> anim;  // found on the same object at start
    float forceSpeed = 0;

    void Start() override;
    void Update() override;
};
