/*
 * Connects collider components to the physics world: switching one on hands it to the world, and
 * switching it off takes it out again. The world calls Describe when it needs a shape, which
 * copies the component's current fields into a ShapeDesc without checking them; bad sizes are
 * judged where the shape is built. The registrations at the end name the fields for the registry.
 */
#include "platform/physics/Collider.h"

#include "platform/data/Registry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform {

// Asks the components themselves whether they are active and enabled, so the answer does not wait
// for a physics sync. The nearest object wins, starting with the collider's own.
Rigidbody* Collider::attachedRigidbody() const {
    // A character mover is not carried by a body, whatever its parents hold.
    if (proxy_ && proxy_->character) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    world().Facility<PhysicsWorld>().impl().AddCollider(*this);
}

void Collider::OnDisable() {
    // Without a proxy the collider is not registered, so there is nothing to take out.
    if (!proxy_) return;
    PhysicsWorld* physics = world().GetSubsystem<PhysicsWorld>();
    if (!physics) return;
    // A scene unload or the end of the world switches everything off without
    // touching any switch; overlaps end silently then, since the other side
    // is going away too.
    const bool teardown = enabled() && !destroyPending() && gameObject().activeInHierarchy() &&
                          !gameObject().destroyPending();
    physics->impl().RemoveCollider(*this, !teardown);
}

physics::ShapeDesc BoxCollider::Describe() const {
    physics::ShapeDesc d;
    d.kind = physics::ShapeKind::Box;
    d.center = center;
    d.size = size;
    return d;
}

physics::ShapeDesc SphereCollider::Describe() const {
    physics::ShapeDesc d;
    d.kind = physics::ShapeKind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

physics::ShapeDesc CapsuleCollider::Describe() const {
    physics::ShapeDesc d;
    d.kind = physics::ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = direction;
    return d;
}

NL_REGISTER_COMPONENT(BoxCollider) {
    t.Field("isTrigger", &BoxCollider::isTrigger);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

NL_REGISTER_COMPONENT(SphereCollider) {
    t.Field("isTrigger", &SphereCollider::isTrigger);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

NL_REGISTER_COMPONENT(CapsuleCollider) {
    t.Field("isTrigger", &CapsuleCollider::isTrigger);
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform
