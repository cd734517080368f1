/*
 * Registers the box component with the data registry, binding each of its three fields to a name.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include "platform/data/Registry.h"

namespace platform::navigation {

NL_REGISTER_COMPONENT(NavMeshGeometry) {
    t.Field("center", &NavMeshGeometry::center);
    t.Field("size", &NavMeshGeometry::size);
    t.Field("walkable", &NavMeshGeometry::walkable);
}

}  // namespace platform::navigation
