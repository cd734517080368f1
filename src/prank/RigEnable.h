#pragma once
// Blends an animation-constraint rig fully in when a scene event calls it.
#include "platform/animation/Rig.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class RigEnable : public platform::Component {
public:
    platform::Ref<platform::animation::Rig> rigEnable;

    void RigEnableFunc();
};
