#pragma once
// What OnCollisionEnter receives: the other collider and the contact points
// between the two, seen from the receiving side.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};   // on the other collider's surface, world space
    Vec3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
    float separation = 0;  // negative while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, if it has one
    std::vector<ContactPoint> contacts;
    // This side's velocity minus the other side's, just before the step that
    // brought them together.
    Vec3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied at the contacts in that step (N·s).
    Vec3 impulse{0, 0, 0};

    // The other collider's object, and the transform of its body's object
    // when it has a body (else its own). Null once the other side is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Contact `i`; the first one when `i` is out of range. Needs at least one contact.
    const ContactPoint& GetContact(int i) const;
};

}  // namespace platform
