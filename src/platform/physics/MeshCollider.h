#pragma once
// A collider made of triangles in the object's space. Concave meshes never
// move under physics: on an object with a Rigidbody they follow the
// transform like a static collider and take no part in the body's motion.
// With `convex` set, the hull of the vertices is used instead, which a body
// can carry.
//
// The triangles come from the two lists (from a scene file or code), or, when
// both are empty and `mesh` names one, from PhysicsWorld::meshSource when the
// collider is switched on — the hook through which the render side's meshes
// reach physics. Broken lists (an index out of range, a count that is not a
// multiple of three, a non-finite vertex) are refused with one error.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices a triangle
    bool convex = false;
    std::string mesh;  // a mesh name for PhysicsWorld::meshSource

    // Replaces the triangles; use this (or MarkChanged) when changing them at
    // run time, since the lists are not compared every step.
    void SetTriangles(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
    void MarkChanged() { ++revision_; }

    void OnEnable() override;
    physics::ShapeDesc Describe() const override;

private:
    std::uint64_t revision_ = 1;
};

}  // namespace platform
