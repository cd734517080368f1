#pragma once
// The path line's brain. Today it only keeps track of where the line should
// lead: the placement of the first active object tagged "Path".
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class MinimapFinder : public platform::Component {
public:
    platform::Ref<platform::Transform> destination;  // may be none

    void Start() override;
    void UpdateDestination();
};
