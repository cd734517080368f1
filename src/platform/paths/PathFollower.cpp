/*
 * Each update advances a travelled distance and places the object at the path's point and rotation
 * for it.
 */
#include "platform/paths/PathFollower.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::paths {

NL_REGISTER_COMPONENT(PathFollower) {
    t.Field("pathCreator", &PathFollower::pathCreator);
    t.Field("speed", &PathFollower::speed);
    t.Field("endOfPathInstruction", &PathFollower::endOfPathInstruction);
    t.Field("distanceTravelled", &PathFollower::distanceTravelled);
}

void PathFollower::Update() {
    if (!pathCreator) return;
    // The sum is not wrapped here; the path maps it per query: on a path 10 long, 12 becomes 2
    // under Loop, 8 under Reverse and 10 under Stop.
    distanceTravelled += speed * world().time.deltaTime;
    transform().SetPositionAndRotation(
        pathCreator->GetPointAtDistance(distanceTravelled, endOfPathInstruction),
        pathCreator->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}

}  // namespace platform::paths
