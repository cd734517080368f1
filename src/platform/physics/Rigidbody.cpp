/*
 * Gives a game object a Bullet body and turns script calls into work on it. Enabling registers the
 * component with the physics world and disabling removes it; between the two, proxy_ links to the
 * Bullet body and holds whatever is queued. Velocity calls reach Bullet directly, while forces,
 * torques and move targets are stored on the proxy for the fixed step to use. Vectors and
 * rotations passed in are checked for non-finite values first, so a bad one is logged and changes
 * nothing. The tail reads axis constraints from JSON.
 */
#include "platform/physics/Rigidbody.h"

#include <string>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/World.h"

namespace platform {

using physics::FromBt;
using physics::ToBt;

namespace {

// Always returns true, so callers can chain it after a failed check: the message is logged only
// when the value is bad, and the same condition then leaves the method.
bool Refuse(const Rigidbody& rb, const char* what) {
    log::Error("Rigidbody on '{}': refused a non-finite {}", rb.gameObject().name, what);
    return true;
}

}  // namespace

void Rigidbody::OnEnable() {
    world().Facility<PhysicsWorld>().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Without a proxy there is no body to take out of the world.
    if (!proxy_) return;
    if (PhysicsWorld* physics = world().GetSubsystem<PhysicsWorld>())
        physics->impl().RemoveBody(*this);
}

// Reads Bullet's current value, so a force queued since the last step does not show yet. Without a
// proxy the answer is zero.
Vec3 Rigidbody::velocity() const {
    return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : Vec3(0, 0, 0);
}

Vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!math::IsFinite(v) && Refuse(*this, "velocity")) return;
    // The write is dropped silently if either the field or the settings last applied to the proxy
    // say kinematic. Clearing isKinematic is therefore not enough until the new settings have been
    // applied.
    if (proxy_ && !isKinematic && !(proxy_->settingsApplied && proxy_->kinematic))
        proxy_->body->setLinearVelocity(ToBt(v));
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!math::IsFinite(w) && Refuse(*this, "angular velocity")) return;
    if (proxy_ && !isKinematic && !(proxy_->settingsApplied && proxy_->kinematic))
        proxy_->body->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!math::IsFinite(force) && Refuse(*this, "force")) return;
    if (!proxy_) return;
    // Everything becomes a force or an impulse in newtons; the mass used is
    // the one the body has when the step runs.
    const float m = std::isfinite(mass) && mass > 0 ? mass : proxy_->mass;
    // Calls add up in two sums, one for forces and one for impulses. With mass 2, an Acceleration
    // of (0, 3, 0) adds (0, 6, 0) to the force, and the same VelocityChange adds (0, 6, 0) to the
    // impulse.
    switch (mode) {
        case ForceMode::Force:
            proxy_->force += force;
            break;
        case ForceMode::Acceleration:
            proxy_->force += force * m;
            break;
        case ForceMode::Impulse:
            proxy_->impulse += force;
            break;
        case ForceMode::VelocityChange:
            proxy_->impulse += force * m;
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!math::IsFinite(torque) && Refuse(*this, "torque")) return;
    if (!proxy_) return;
    // Acceleration and VelocityChange ignore the body's inertia, as the
    // linear modes ignore its mass.
    const btVector3 t = ToBt(torque);
    // Turns a wanted angular acceleration, or change of spin, into the torque that yields it. An
    // inverse inertia of 0.5 on a local axis means inertia 2, so asking for 3 about it queues 6.
    // An axis with inverse inertia 0 cannot be turned; it gets 0 instead of a division by zero.
    auto throughInertia = [&] {
        const btVector3 inv = proxy_->body->getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = proxy_->body->getWorldTransform().getBasis();
        // The inertia is diagonal only in the body's own axes, so the vector is rotated into them,
        // scaled per axis and rotated back to world space.
        return FromBt(basis * (inertia * (basis.transpose() * t)));
    };
    switch (mode) {
        case ForceMode::Force:
            proxy_->torque += torque;
            break;
        case ForceMode::Acceleration:
            proxy_->torque += throughInertia();
            break;
        case ForceMode::Impulse:
            proxy_->angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            proxy_->angularImpulse += throughInertia();
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    // Both arguments are checked before anything is queued, so a bad position cannot leave the
    // linear half applied without its torque.
    if ((!math::IsFinite(force) || !math::IsFinite(position)) && Refuse(*this, "force or position"))
        return;
    if (!proxy_) return;
    AddForce(force, mode);
    // The lever arm runs from the transform's position: a force of (0, 10, 0) applied at an offset
    // of (1, 0, 0) adds a torque of (0, 0, 10).
    AddTorque(glm::cross(position - transform().position(), force), mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (!math::IsFinite(position) && Refuse(*this, "position")) return;
    // With a proxy only the target is stored, and a later call replaces it; without one the
    // transform moves at once.
    if (proxy_)
        proxy_->movePosition = position;
    else
        transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    // A near-zero quaternion has no direction, and normalizing it below would divide by almost
    // nothing.
    if ((!math::IsFinite(rotation) || glm::length(rotation) < 1e-6f) && Refuse(*this, "rotation"))
        return;
    if (proxy_)
        proxy_->moveRotation = glm::normalize(rotation);
    else
        transform().SetRotation(rotation);
}

NL_REGISTER_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
}

}  // namespace platform

namespace platform::data {

// Accepts either an integer of raw bits or an array of names. The target is assigned only after
// the whole input has passed, so a throw leaves its old value.
void FieldCodec<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& c, ReadContext&) {
    static const std::pair<const char*, int> kNames[] = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll},
    };
    if (j.is_number_integer()) {
        const auto bits = NumberAs<int>(j);
        if (!bits || (*bits & ~RigidbodyConstraints::FreezeAll))
            throw ReadError("constraints " + j.dump() + " has bits that name no axis");
        c.value = *bits;
        return;
    }
    if (!j.is_array())
        throw ReadError(std::string("expected constraint bits or a list of names, got ") +
                        JsonKind(j));
    // Names are combined with OR, so order and repeats do not matter, and an empty array gives 0.
    // Matching is exact, including case.
    int bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) throw ReadError("item " + std::to_string(i) + ": expected a name");
        const std::string name = j[i].get<std::string>();
        bool known = false;
        for (const auto& [n, v] : kNames)
            if (name == n) {
                bits |= v;
                known = true;
            }
        // The index in the message counts from 0, so a bad second entry is reported as item 1.
        if (!known)
            throw ReadError("item " + std::to_string(i) + ": unknown constraint '" + name + "'");
    }
    c.value = bits;
}

}  // namespace platform::data
