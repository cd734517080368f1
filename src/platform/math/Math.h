#pragma once
// Maths shared by every facility. Axes: +X right, +Y up, +Z forward. Euler
// angles are degrees, applied Z, then X, then Y (roll, pitch, yaw), so a yaw
// turns the heading and a positive pitch looks down.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
};

namespace math {

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};

Quat FromEuler(const Vec3& degrees);
// Each component in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

bool IsFinite(float v);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
// A critically damped spring towards target; `velocity` carries state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = INFINITY);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

}  // namespace math
}  // namespace platform
