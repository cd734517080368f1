#pragma once
// Colliders: the shapes that physics sees. A collider on an object without a
// Rigidbody (on it or a parent) is static: it does not fall or get pushed, but
// it follows its transform when code moves it. Switching a collider or its
// object off takes it out of the physics world at once (an overlapping
// trigger zone gets OnTriggerExit).
//
// Sizes are in the object's space and scale with it. A zero, negative or
// non-finite size is refused with one error naming the object; the collider
// then stays out of the physics world until the size is fixed. Field changes
// made by code take effect at the next physics sync (start of the next frame
// or fixed step, or PhysicsWorld::SyncTransforms()).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody;

namespace physics {
struct ColliderProxy;
class WorldImpl;

enum class ShapeKind { Box, Sphere, Capsule, Mesh, ConvexMesh };

// What a collider asks the physics world to build, in the object's space.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};                           // box
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule, end to end
    int axis = 1;                                 // capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vec3>* vertices = nullptr;  // meshes
    const std::vector<int>* triangles = nullptr;
    std::uint64_t meshRevision = 0;
    bool upright = false;  // ignores the object's rotation (the character mover)
};
}  // namespace physics

class Collider : public Component {
public:
    // A trigger detects overlaps (OnTriggerEnter/Exit) and never blocks.
    bool isTrigger = false;

    // The enabled Rigidbody on this object or the nearest parent that has
    // one; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    virtual physics::ShapeDesc Describe() const = 0;

private:
    friend class physics::WorldImpl;
    physics::ColliderProxy* proxy_ = nullptr;

protected:
    physics::ColliderProxy* proxy() const { return proxy_; }
};

// An axis-aligned box in the object's space.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    physics::ShapeDesc Describe() const override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    physics::ShapeDesc Describe() const override;
};

// A capsule along one of the object's axes. `height` runs end to end; a
// height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 X, 1 Y, 2 Z
    physics::ShapeDesc Describe() const override;
};

}  // namespace platform
