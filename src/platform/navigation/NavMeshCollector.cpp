#include "platform/navigation/NavMeshCollector.h"

#include <string>

#include "platform/app/Log.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/World.h"

namespace platform::navigation {
namespace {

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace

NavMeshSource CollectSceneGeometry(const World& world) {
    NavMeshSource source;
    for (GameObject* object : world.AllObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (NavMeshGeometry* g : object->GetComponents<NavMeshGeometry>()) {
            if (!g->enabled()) continue;
            if (!source.AddBox(object->transform().localToWorldMatrix(), g->center, g->size,
                               g->walkable))
                log::Error("navmesh: NavMeshGeometry on '{}' has size [{}, {}, {}]; every side "
                           "must be above 0, so it is left out",
                           PathOf(*object), g->size.x, g->size.y, g->size.z);
        }
    }
    return source;
}

}  // namespace platform::navigation
