#pragma once
// Moves its object along a PathCreator's path at a steady speed, facing along it.
#include "platform/paths/PathCreator.h"
#include "platform/scene/Component.h"

namespace platform::paths {

class PathFollower : public Component {
public:
    Ref<PathCreator> pathCreator;
    float speed = 5;  // m/s of game time
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
    float distanceTravelled = 0;

    void Update() override;
};

}  // namespace platform::paths
