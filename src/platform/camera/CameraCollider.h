#pragma once
// Keeps a following virtual camera on the near side of walls: each frame a
// sphere is swept from the follow target (the pivot) to where the camera wants
// to be, and the camera is drawn in to where the sphere first touches
// something on `collideWith`. It comes back out gently once the way is clear,
// but goes in at once, so a wall never shows its inside.
//
// Thin things (a lamp pole, a chair leg, a small prop) do not push the camera
// in: a camera that leaps forward each time the player walks past a chair is
// worse than a chair leg crossing the view.
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
}

namespace platform::camera {

class CameraCollider : public Component {
public:
    LayerMask collideWith = LayerMask::Nothing();
    float radius = 0.2f;            // scene units kept between the camera and a surface
    float minimumDistance = 0.3f;   // never nearer the pivot than this
    float ignoreThinnerThan = 0.5f; // colliders whose second-largest extent is below this
    float recoverSpeed = 3;         // scene units per second back out once clear

    // Sweeps from `pivot` towards `wanted` and moves the kept distance on by dt.
    void Resolve(const Vec3& pivot, const Vec3& wanted, float dt);
    // `wanted` drawn in to the distance found by the last Resolve.
    Vec3 Apply(const Vec3& pivot, const Vec3& wanted) const;
    // The distance from the pivot the camera is held at (infinite when free).
    float heldDistance() const { return held_; }

    // Whether a collider is too thin to push the camera.
    bool IsThin(const Collider& collider) const;

    void OnEnable() override;

private:
    float FreeDistance(const Vec3& pivot, const Vec3& wanted) const;
    float held_ = INFINITY;
};

}  // namespace platform::camera
