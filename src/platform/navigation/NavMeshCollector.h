#pragma once
// Gathers the static geometry of the loaded scene for the navmesh: every
// NavMeshGeometry box and every solid collider that physics does not move,
// on objects active in the hierarchy whose layer is in `layerMask`.
//
// Solid colliders count when no Rigidbody carries them (physics never moves
// them). Triggers, the character mover and the colliders of objects that
// carry a NavMeshAgent (or sit under one) do not. Boxes and meshes may be
// walked on where they are flat; spheres and capsules only block, by their
// bounding boxes.
#include <cstdint>

#include "platform/navigation/NavMeshSource.h"

namespace platform {
class World;
}

namespace platform::navigation {

// A NavMeshGeometry box with a zero or negative side is left out with one
// error naming the object; colliders that physics refuses are left out
// quietly, since physics reports them.
NavMeshSource CollectSceneGeometry(const World& world, std::uint32_t layerMask = 0xffffffffu);

}  // namespace platform::navigation
