#pragma once
// Swings a door leaf to follow its animator's "door" bool (true = open). Our
// animators carry states and parameters but no transform curves, so this
// stands in for the opening clip: put it with DoorController and the
// Animator on the leaf, with the object's origin on the hinge line. The
// leaf's colliders turn with it, so an open door lets the player through.
#include "platform/animation/Animator.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class DoorHinge : public platform::Component {
public:
    float openAngle = 90;    // degrees about the leaf's up axis when open
    float swingSpeed = 180;  // degrees per second of game time
    float angle = 0;         // current opening, degrees

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::animation::Animator> anim_;
    platform::Quat closed_{1, 0, 0, 0};
};
