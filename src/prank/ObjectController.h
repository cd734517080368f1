#pragma once
// The prank mode's object bar. Today it holds only what the reward handling
// reads (the objects and the touch handler); selection and stocks come with the prank mode.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "prank/TeaserRayController.h"

class ObjectController : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> hitObject;  // each carries an ObjectInfo
    platform::Ref<TeaserRayController> teaserRayController;
};
