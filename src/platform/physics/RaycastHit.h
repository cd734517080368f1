#pragma once
// The result of a ray, sphere or capsule query against the colliders.
#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;    // what was struck
    Ref<Rigidbody> rigidbody;  // the body that collider belongs to, if any
    Vec3 point{0, 0, 0};       // world space
    Vec3 normal{0, 0, 0};      // unit surface normal at `point`
    float distance = 0;        // from the query's origin along its direction
    int triangleIndex = -1;    // for a mesh collider; -1 otherwise

    // The object struck: the body's object when the collider belongs to a
    // body, else the collider's own object. Null once that object is gone.
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace platform
