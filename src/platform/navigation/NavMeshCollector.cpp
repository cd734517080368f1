/*
 * Gathers the boxes and triangles from which a navmesh can be built, by visiting the world's
 * objects and keeping active ones on the chosen layers. Each object gives its NavMeshGeometry
 * boxes first, then its fixed, solid colliders, all passed with the object's world matrix.
 */
#include "platform/navigation/NavMeshCollector.h"

#include <string>

#include "platform/app/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"

namespace platform::navigation {
namespace {

// Puts each parent's name in front, giving "Root/Child/Leaf" for log messages.
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Agents and what they carry are not scenery: an agent's own collider must
// not cut a hole in the mesh where it stands.
bool UnderAnAgent(const GameObject& object) {
    // Starts at the object itself, then climbs to the root. Only an agent's presence is tested,
    // not whether it is enabled.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<NavMeshAgent>()) return true;
    return false;
}

// A static, solid collider as triangles. Sizes that physics refuses are left
// out here too (physics has already reported them).
void AddCollider(const Collider& c, NavMeshSource& source) {
    const physics::ShapeDesc d = c.Describe();
    const Mat4 m = c.transform().localToWorldMatrix();
    switch (d.kind) {
        case physics::ShapeKind::Box:
            // The last argument marks the surface as walkable; for a box, its top can be stood on.
            source.AddBox(m, d.center, d.size, true);
            break;
        case physics::ShapeKind::Sphere:
            // Round shapes block by their bounding box; nothing stands on them.
            source.AddBox(m, d.center, Vec3(2 * d.radius), false);
            break;
        case physics::ShapeKind::Capsule: {
            Vec3 size(2 * d.radius);
            // The height includes the round ends, so it cannot be less than the diameter: radius
            // 0.5 and height 2 along axis 1 give (1, 2, 1), while height 0.5 gives a cube of side
            // 1. An axis outside 0 to 2 also leaves the cube.
            if (d.axis >= 0 && d.axis < 3) size[d.axis] = std::max(d.height, 2 * d.radius);
            source.AddBox(m, d.center, size, false);
            break;
        }
        case physics::ShapeKind::Mesh:
        case physics::ShapeKind::ConvexMesh:
            // A mesh shape lacking vertices or triangles adds nothing.
            if (d.vertices && d.triangles) source.AddMesh(m, *d.vertices, *d.triangles, true);
            break;
    }
}

}  // namespace

NavMeshSource CollectSceneGeometry(const World& world, std::uint32_t layerMask) {
    NavMeshSource source;
    for (GameObject* object : world.AllObjects()) {
        if (!object->activeInHierarchy()) continue;
        // The range test must come first, because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. Layer 3 tests the mask bit of value 8.
        if (object->layer < 0 || object->layer > 31 || !(layerMask & (1u << object->layer)))
            continue;
        for (NavMeshGeometry* g : object->GetComponents<NavMeshGeometry>()) {
            if (!g->enabled()) continue;
            if (!source.AddBox(object->transform().localToWorldMatrix(), g->center, g->size,
                               g->walkable))
                log::Error(
                    "navmesh: NavMeshGeometry on '{}' has size [{}, {}, {}]; it needs every "
                    "side above 0 (and an object scale that keeps them so), so it is left out",
                    PathOf(*object), g->size.x, g->size.y, g->size.z);
        }
        // The climb through the parents is the same for every collider on the object, so it is
        // done at most once, and not at all if no collider passes the filter.
        bool agentChecked = false, underAgent = false;
        for (Collider* c : object->GetComponents<Collider>()) {
            // Leaves out what does not block or may move: triggers, colliders attached to a
            // rigidbody, and character controllers, which are colliders too.
            if (!c->enabled() || c->isTrigger || c->attachedRigidbody() ||
                dynamic_cast<CharacterController*>(c))
                continue;
            if (!agentChecked) {
                underAgent = UnderAnAgent(*object);
                agentChecked = true;
            }
            if (!underAgent) AddCollider(*c, source);
        }
    }
    return source;
}

}  // namespace platform::navigation
