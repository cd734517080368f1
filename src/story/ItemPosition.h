#pragma once
// How a carried object sits in the player's hand: its local placement under
// the hold point. On the baby it sits on the baby's root object.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class ItemPosition : public platform::Component {
public:
    platform::Vec3 position{0, 0, 0};  // local position under the hold point
    platform::Vec3 rotation{0, 0, 0};  // local Euler angles, degrees
};
