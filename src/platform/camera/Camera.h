#pragma once
// A camera: where the picture is taken from and how it is projected. The pose
// is the object's transform (+Z forward, +Y up, +X right); the brain of the
// virtual cameras writes it each frame when one is live. Screen points are in
// pixels with the origin at the bottom-left corner; viewport points are the
// same as fractions 0..1 of the screen.
#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace platform {
class World;
}

namespace platform::camera {

// What a renderer needs to draw a frame: the final pose, after blends and shake.
struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees, in (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The camera the game sees through: the first enabled camera tagged
    // "MainCamera", else the first enabled camera ("first" = enabled earliest);
    // null when there is none.
    static Camera* Main(World& world);

    // Screen width over height, from the application's screen size.
    float aspect() const;
    Vec2 screenSize() const;

    CameraPose pose() const;
    // World to camera space (camera at the origin looking along +Z).
    Mat4 viewMatrix() const;
    // Camera space to clip space; left-handed, depth −1..1 (OpenGL's range),
    // so +X stays right on screen.
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // A ray from the near plane through the pixel, along the unit direction.
    // A point that is not a number gives the ray along the camera's forward.
    Ray ScreenPointToRay(const Vec2& pixel) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;
    // (pixel x, pixel y, distance in front of the camera along its forward).
    // A point behind the camera has a negative third value.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The inverse: (pixel x, pixel y, distance along forward) to a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    // Lens values safe to compute with; a bad designer value is reported once
    // when the camera wakes and replaced here.
    float safeFieldOfView() const;
    float safeNear() const;
    float safeFar() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform::camera
