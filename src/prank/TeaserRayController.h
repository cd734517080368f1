#pragma once
// The prank mode's touch handler. Today it holds only the reward panel, which
// a granted reward closes; throwing and the panel's buttons come with the prank mode.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

class TeaserRayController : public platform::Component {
public:
    platform::Ref<platform::GameObject> rewardPanel;
};
