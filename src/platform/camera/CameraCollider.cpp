/*
 * Works out how far from the pivot a camera may sit and draws its wanted position in along the
 * same line. Resolve gets the clear distance from FreeDistance and stores the result in held_,
 * which Apply uses without casting again. Resolve therefore has to run before Apply in a frame, or
 * Apply works with an older distance.
 */
#include "platform/camera/CameraCollider.h"

#include <algorithm>
#include <array>

#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform::camera {

NL_REGISTER_COMPONENT(CameraCollider) {
    t.Field("collideWith", &CameraCollider::collideWith);
    t.Field("radius", &CameraCollider::radius);
    t.Field("minimumDistance", &CameraCollider::minimumDistance);
    t.Field("ignoreThinnerThan", &CameraCollider::ignoreThinnerThan);
    t.Field("recoverSpeed", &CameraCollider::recoverSpeed);
}

bool CameraCollider::IsThin(const Collider& collider) const {
    const physics::ShapeDesc shape = collider.Describe();
    const Vec3 s = glm::abs(collider.transform().lossyScale());
    std::array<float, 3> extent{};
    switch (shape.kind) {
        case physics::ShapeKind::Box:
            extent = {shape.size.x * s.x, shape.size.y * s.y, shape.size.z * s.z};
            break;
        case physics::ShapeKind::Sphere: {
            const float d = 2 * shape.radius * std::max({s.x, s.y, s.z});
            extent = {d, d, d};
            break;
        }
        case physics::ShapeKind::Capsule:
            // The height includes the round ends, so one below the diameter is raised to it:
            // height 0.5 with radius 0.5 counts as 1.
            for (int i = 0; i < 3; ++i)
                extent[i] = (i == shape.axis ? std::max(shape.height, 2 * shape.radius) : 2 * shape.radius) * s[i];
            break;
        default:
            return false;  // meshes are rooms and big furniture
    }
    // After sorting, the middle value decides. A pole of 0.1 × 0.1 × 3 has 0.1 there and is thin
    // at the default limit of 0.5; a wall of 0.1 × 3 × 5 has 3 and is solid.
    std::sort(extent.begin(), extent.end());
    return extent[1] < ignoreThinnerThan;
}

float CameraCollider::FreeDistance(const Vec3& pivot, const Vec3& wanted) const {
    const Vec3 along = wanted - pivot;
    const float length = glm::length(along);
    // Keeps the division by length below from meeting zero or NaN.
    if (!(length > 1e-4f) || !math::IsFinite(along)) return 0;
    PhysicsWorld* physics = world().GetSubsystem<PhysicsWorld>();
    if (!physics || collideWith.value == 0) return length;
    const Ray ray{pivot, along / length};
    float free = length;
    RaycastHit hit;
    if (physics->SphereCast(ray, std::max(radius, 0.0f), hit, length, collideWith,
                            QueryTriggerInteraction::Ignore)) {
        const Collider* struck = hit.collider.get();
        if (struck && !IsThin(*struck)) {
            free = hit.distance;
        } else {
            // Past the thin thing: the first solid one along the centre line,
            // the sphere's margin kept.
            for (const RaycastHit& h : physics->RaycastAll(ray, length + radius, collideWith,
                                                           QueryTriggerInteraction::Ignore)) {
                const Collider* c = h.collider.get();
                if (!c || IsThin(*c)) continue;
                // A solid hit at 4 with radius 0.2 leaves 3.8. Stopping at the first solid hit
                // relies on the hits being ordered nearest first.
                free = std::min(free, std::max(0.0f, h.distance - radius));
                break;
            }
        }
    }
    // The lower bound is capped at length because clamp needs its bounds in order: a camera wanted
    // at 0.2 with a minimum of 0.3 stays at 0.2.
    return std::clamp(free, std::min(minimumDistance, length), length);
}

void CameraCollider::Resolve(const Vec3& pivot, const Vec3& wanted, float dt) {
    const float free = FreeDistance(pivot, wanted);
    // In at once, out at a walking pace, so the view does not pump.
    if (!(held_ <= free)) held_ = free;
    else held_ = std::min(free, held_ + std::max(recoverSpeed, 0.0f) * std::max(dt, 0.0f));
}

// Switched on again, the camera starts from where it wants to be, not from
// where a wall held it last time.
void CameraCollider::OnEnable() { held_ = INFINITY; }

Vec3 CameraCollider::Apply(const Vec3& pivot, const Vec3& wanted) const {
    const Vec3 along = wanted - pivot;
    const float length = glm::length(along);
    // After OnEnable held_ is infinite and never below length, so the wanted position passes
    // through unchanged until Resolve has run.
    if (!(length > 1e-4f) || !(held_ < length)) return wanted;
    return pivot + along * (held_ / length);
}

}  // namespace platform::camera
