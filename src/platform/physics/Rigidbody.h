#pragma once
// A body that physics moves. A dynamic body falls, is pushed by forces and
// contacts, and writes its pose back to its transform after every fixed step.
// A kinematic body is moved by its transform (or MovePosition) and pushes
// dynamic bodies without being pushed. `isKinematic` may be switched at any
// time; the switch takes effect at the next physics sync, from wherever the
// transform is then.
//
// The body's shape is made of the solid colliders on its object and on child
// objects that have no body of their own. Its centre of mass is the object's
// origin. Layers: the body's own object's layer decides which layers it
// collides with; queries look at each collider's own layer.
#include <array>

#include "platform/data/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

namespace physics {
struct BodyProxy;
class WorldImpl;
}  // namespace physics

// How AddForce and AddTorque read their vector, for one fixed step of dt:
//   Force          velocity += v × dt / mass   (newtons, over the step)
//   Acceleration   velocity += v × dt          (ignores mass)
//   Impulse        velocity += v / mass        (newton-seconds, at once)
//   VelocityChange velocity += v               (ignores mass)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (bits may be combined).
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;

    int value = None;
    constexpr RigidbodyConstraints() = default;
    constexpr RigidbodyConstraints(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
};

class Rigidbody : public Component {
public:
    float mass = 1;             // kilograms, > 0
    float drag = 0;             // linear damping per second, >= 0
    float angularDrag = 0.05f;  // angular damping per second, >= 0
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints;

    // World-space velocity (units per second) and angular velocity (radians
    // per second). Setting them on a kinematic body has no effect.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    // Queued for the next fixed step; ignored by kinematic bodies. A
    // non-finite vector is refused with an error.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position,
                            ForceMode mode = ForceMode::Force);

    // A kinematic body travels to the pose during the next fixed step (so it
    // pushes what is in the way); a dynamic one is placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::WorldImpl;
    physics::BodyProxy* proxy_ = nullptr;
};

}  // namespace platform

namespace platform::data {

template <>
struct EnumNames<ForceMode> {
    static constexpr std::array<const char*, 4> names{"Force", "Acceleration", "Impulse",
                                                      "VelocityChange"};
};

// In files: a whole number (the bits) or a list of names, e.g.
// ["FreezeRotation", "FreezePositionY"].
template <>
struct FieldCodec<RigidbodyConstraints> {
    static void Read(const Json& j, RigidbodyConstraints& c, ReadContext&);
    static Json Write(const RigidbodyConstraints& c) { return c.value; }
    static void Remap(RigidbodyConstraints&, const RefRemap&) {}
};

}  // namespace platform::data
