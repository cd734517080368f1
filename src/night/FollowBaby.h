#pragma once
// Follows the baby every frame after movement: eases toward its position by a
// fraction of the remaining distance per frame and copies its rotation.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class FollowBaby : public platform::Component {
public:
    platform::Ref<platform::Transform> babyTransform;
    float smoothFollow = 0;  // fraction per frame, clamped to 0..1

    void LateUpdate() override;
};
