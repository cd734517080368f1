/*
 * Checks a camera's lens values, builds its matrices and converts between pixels, viewport
 * fractions and world space. Awake logs and replaces bad lens fields once, while the safe getters
 * check again on each use, because the fields are public and can change later. The point
 * conversions share one model, in which the tangent of half the field of view scales height and
 * the aspect also scales width, so a change to one direction must be matched in its inverse.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Log.h"
#include "platform/camera/CameraSystem.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::camera {

NL_REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

namespace {
constexpr float kDefaultFov = 60;
constexpr float kDefaultNear = 0.3f;
constexpr float kDefaultFar = 1000;

// NaN fails both comparisons and so counts as bad. The limits stay clear of 0 and 180 degrees,
// where the tangent of half the angle becomes zero or grows without bound.
bool GoodFov(float fov) { return fov > 0.01f && fov < 179.0f; }
}  // namespace

Camera* Camera::Main(World& world) {
    const auto all = world.Facility<CameraSystem>().cameras();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

void Camera::Awake() {
    const std::string& name = gameObject().name;
    if (!GoodFov(fieldOfView)) {
        log::Error("Camera on '{}': fieldOfView {} is not an angle between 0 and 180 degrees; using {}", name,
                   fieldOfView, kDefaultFov);
        fieldOfView = kDefaultFov;
    }
    // The negated comparison catches NaN as well as zero and negative values.
    if (!(nearClipPlane > 0) || !std::isfinite(nearClipPlane)) {
        log::Error("Camera on '{}': nearClipPlane {} must be above 0; using {}", name, nearClipPlane, kDefaultNear);
        nearClipPlane = kDefaultNear;
    }
    // Near must be settled first, since far is measured against it. The fallback stays beyond near
    // even when near is large: 0.3 gives 1000, while 500 gives 5000.
    if (!(farClipPlane > nearClipPlane) || !std::isfinite(farClipPlane)) {
        log::Error("Camera on '{}': farClipPlane {} must be beyond nearClipPlane {}; using {}", name, farClipPlane,
                   nearClipPlane, std::max(kDefaultFar, nearClipPlane * 10));
        farClipPlane = std::max(kDefaultFar, nearClipPlane * 10);
    }
}

void Camera::OnEnable() { world().Facility<CameraSystem>().CameraEnabled(*this); }
void Camera::OnDisable() { world().Facility<CameraSystem>().CameraDisabled(*this); }

float Camera::safeFieldOfView() const { return GoodFov(fieldOfView) ? fieldOfView : kDefaultFov; }
float Camera::safeNear() const { return nearClipPlane > 0 && std::isfinite(nearClipPlane) ? nearClipPlane : kDefaultNear; }
float Camera::safeFar() const {
    const float n = safeNear();
    return farClipPlane > n && std::isfinite(farClipPlane) ? farClipPlane : std::max(kDefaultFar, n * 10);
}

Vec2 Camera::screenSize() const {
    const Application& app = world().app;
    // A size of zero or less becomes 1, which keeps the divisions in aspect and ScreenPointToRay
    // defined.
    return {app.screenWidth > 0 ? static_cast<float>(app.screenWidth) : 1.0f,
            app.screenHeight > 0 ? static_cast<float>(app.screenHeight) : 1.0f};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.x / s.y;
}

CameraPose Camera::pose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), safeFieldOfView()};
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Quat r = glm::normalize(t.rotation());
    // Undoes the camera's placement: the world is shifted so that the camera sits at the origin,
    // then turned back. The conjugate equals the inverse only for a unit quaternion, hence the
    // normalize above.
    return glm::mat4_cast(glm::conjugate(r)) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(safeFieldOfView()), aspect(), safeNear(), safeFar());
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    const Transform& t = transform();
    const Quat r = glm::normalize(t.rotation());
    Vec2 v = viewport;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = {0.5f, 0.5f};
    const float tanHalf = std::tan(glm::radians(safeFieldOfView()) * 0.5f);
    // Maps 0..1 to −1..1. With a 90 degree field of view and aspect 2, viewport (1, 0.5) becomes
    // (1, 0) and the camera-space direction is (2, 0, 1).
    const Vec2 ndc = v * 2.0f - 1.0f;
    const Vec3 dirCamera{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
    Ray ray;
    // dirCamera has z = 1, so scaling it by the near distance lands exactly on the near plane. The
    // normalized direction would fall short of it towards the picture's edges.
    ray.origin = t.position() + r * (dirCamera * safeNear());
    ray.direction = glm::normalize(r * dirCamera);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const { return ViewportPointToRay(pixel / screenSize()); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 c = glm::conjugate(glm::normalize(t.rotation())) * (world - t.position());
    float depth = c.z;
    // A point in the camera's own plane has no picture position; keep it finite.
    if (std::abs(depth) < 1e-6f) depth = depth < 0 ? -1e-6f : 1e-6f;
    const float tanHalf = std::tan(glm::radians(safeFieldOfView()) * 0.5f);
    const Vec2 ndc{c.x / (depth * tanHalf * aspect()), c.y / (depth * tanHalf)};
    // The third value is the true depth, not the adjusted one, so its sign can be relied on.
    // Behind the camera the division by a negative depth mirrors x and y, so callers should test
    // the depth first.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, c.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec2 s = screenSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Transform& t = transform();
    const Vec2 s = screenSize();
    const Vec2 ndc = Vec2(screen.x, screen.y) / s * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(safeFieldOfView()) * 0.5f);
    // With a 90 degree field of view on a 200×100 screen, (200, 50, 10) becomes (20, 0, 10) in
    // camera space. A depth of 0 gives the camera's own position for any finite pixel.
    const Vec3 c{ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    return t.position() + glm::normalize(t.rotation()) * c;
}

}  // namespace platform::camera
