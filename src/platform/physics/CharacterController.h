#pragma once
// The character mover: an upright capsule moved by a requested displacement.
// It slides along what it meets, climbs steps up to `stepOffset`, walks up
// slopes up to `slopeLimit` and treats steeper ones as walls, and never passes
// through solid colliders however long the move (see docs/physics.md). It
// ignores triggers, but is seen by them: zones get OnTriggerEnter/Exit with
// the mover as the other collider. Other colliders on its own object and its
// children never block it.
//
// Switched off, it neither moves nor blocks anything, and its transform may
// be placed directly; switched on again it starts from wherever the
// transform then is.
#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

// What a move touched (bits).
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags bit) {
    return (flags & bit) != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    Vec3 center{0, 0, 0};  // capsule centre in the object's space
    float radius = 0.5f;
    float height = 2;         // end to end; at least twice the radius
    float slopeLimit = 45;    // degrees; steeper ground is a wall
    float stepOffset = 0.3f;  // highest step climbed while grounded
    float skinWidth = 0.08f;  // gap kept between the capsule and what it touches

    // Moves by `motion` (world units) at once. Returns what was touched. No
    // effect while switched off; a non-finite motion is refused with an error.
    CollisionFlags Move(const Vec3& motion);

    // Whether the last move ended standing on walkable ground.
    bool isGrounded() const { return grounded_; }
    // How far this frame's moves took it, per second of frame time.
    Vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    void OnDisable() override;
    physics::ShapeDesc Describe() const override;

private:
    bool grounded_ = false;
    Vec3 velocity_{0, 0, 0};
    Vec3 frameMotion_{0, 0, 0};
    CollisionFlags flags_ = CollisionFlags::None;
    std::int64_t motionFrame_ = -1;
    double motionFixedTime_ = -1;
};

}  // namespace platform
