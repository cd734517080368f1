#pragma once
// Gathers the static geometry of the loaded scene for the navmesh: every
// NavMeshGeometry box and every solid collider that physics does not move,
// on objects active in the hierarchy.
#include "platform/navigation/NavMeshSource.h"

namespace platform {
class World;
}

namespace platform::navigation {

// Geometry that cannot be used (a box with a zero or negative side, a mesh
// with broken indices) is skipped with one error naming the object.
NavMeshSource CollectSceneGeometry(const World& world);

}  // namespace platform::navigation
