#pragma once
// A door the player opens and closes through the cross-hair: it flips the
// bool "door" (true = open) of the animator on its own object.
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"

class DoorController : public platform::Component {
public:
    platform::Ref<platform::animation::Animator> anim;  // own object's, found at start

    void Start() override;
    void DoorAction();
};
