#pragma once
// A box of static geometry for the navmesh, for objects that have no collider
// (a rug the agents should walk on, a blocked-off area). Colliders of the
// scene are taken as well; see NavMeshCollector.h.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform::navigation {

class NavMeshGeometry : public Component {
public:
    Vec3 center{0, 0, 0};  // in the object's space
    Vec3 size{1, 1, 1};    // in the object's space, each side > 0
    // false: the box only blocks; agents never walk on its top.
    bool walkable = true;
};

}  // namespace platform::navigation
