/*
 * Supplies triangle shapes to physics, either from the component's own lists or from a named mesh
 * fetched when the collider is switched on. Describe passes pointers to the lists, not copies, so
 * they must stay in place while a shape is built from them.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform {

void MeshCollider::SetTriangles(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // The new revision changes the shape key, which makes the next sync rebuild the shape.
    ++revision_;
}

void MeshCollider::OnEnable() {
    if (vertices.empty() && triangles.empty() && !mesh.empty()) {
        PhysicsWorld& physics = world().Facility<PhysicsWorld>();
        std::vector<Vec3> v;
        std::vector<int> t;
        if (physics.meshSource && physics.meshSource(mesh, v, t))
            SetTriangles(std::move(v), std::move(t));
        else
            log::Error("MeshCollider on '{}': no mesh named '{}'", gameObject().name, mesh);
    }
    // Registration goes ahead even when no mesh was found; the empty lists are then refused when
    // the shape is built.
    Collider::OnEnable();
}

physics::ShapeDesc MeshCollider::Describe() const {
    physics::ShapeDesc d;
    d.kind = convex ? physics::ShapeKind::ConvexMesh : physics::ShapeKind::Mesh;
    d.vertices = &vertices;
    d.triangles = &triangles;
    d.meshRevision = revision_;
    return d;
}

NL_REGISTER_COMPONENT(MeshCollider) {
    t.Field("isTrigger", &MeshCollider::isTrigger);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
    t.Field("convex", &MeshCollider::convex);
    t.Field("mesh", &MeshCollider::mesh);
}

}  // namespace platform
