/*
 * Checks a camera's conversions between screen pixels, rays, world points and clip space, how the
 * main camera is chosen, and what becomes of bad lens values. The fixture sets up one tagged
 * camera on an 800 by 400 screen, an aspect ratio of 2, with a 50 degree field of view. That
 * camera is turned and tilted, so expected values are built from the transform's own axes and not
 * from the world's.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Log.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/scene/World.h"

using namespace platform;
using platform::camera::Camera;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // These checks are non-fatal, so a failure reports each axis that is off.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.Facility<camera::CameraSystem>();
        world.app.screenWidth = 800;
        world.app.screenHeight = 400;
        GameObject* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition({3, 1.5f, -2});
        o->transform().SetEulerAngles({20, 135, 0});
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = 50;
    }
    World world;
    Camera* cam;
};

TEST_F(CameraTest, TheScreenCentreRayRunsAlongForwardFromTheNearPlane) {
    const Ray r = cam->ScreenPointToRay({400, 200});
    const Transform& t = cam->transform();
    ExpectNear(r.direction, t.forward());
    ExpectNear(r.origin, t.position() + t.forward() * cam->nearClipPlane);
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f}).direction, t.forward());
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndTheScreenIsNotMirrored) {
    const Transform& t = cam->transform();
    // The top edge's middle is half the field of view above forward.
    const Ray top = cam->ScreenPointToRay({400, 400});
    // Both vectors have unit length, so the arc cosine of their dot product is the angle between
    // them. It has no sign, which is why the next check asks on which side the ray lies.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, t.forward()))), 25.0f, 1e-3f);
    EXPECT_GT(glm::dot(top.direction, t.up()), 0);
    // The right edge is wider by the aspect ratio.
    const Ray right = cam->ScreenPointToRay({800, 200});
    // tan(25) is about 0.466, twice that is 0.933, and the arc tangent gives about 43 degrees, not
    // 50.
    const float expected = glm::degrees(std::atan(std::tan(glm::radians(25.0f)) * 2.0f));
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(right.direction, t.forward()))), expected, 1e-3f);
    EXPECT_GT(glm::dot(right.direction, t.right()), 0);

    // The same through the matrices the renderer uses.
    const Vec3 ahead = t.position() + t.forward() * 10.0f;
    // Dividing by w gives normalised device coordinates, where positive x is the right half of the
    // view and positive y the upper half.
    const Vec4 rightClip = cam->viewProjectionMatrix() * Vec4(ahead + t.right(), 1);
    const Vec4 upClip = cam->viewProjectionMatrix() * Vec4(ahead + t.up(), 1);
    EXPECT_GT(rightClip.x / rightClip.w, 0);
    EXPECT_GT(upClip.y / upClip.w, 0);
    const Vec4 nearClip = cam->viewProjectionMatrix() * Vec4(t.position() + t.forward() * cam->nearClipPlane, 1);
    const Vec4 farClip = cam->viewProjectionMatrix() * Vec4(t.position() + t.forward() * cam->farClipPlane, 1);
    // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL convention.
    EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    for (Vec3 screen : {Vec3(400, 200, 5), Vec3(0, 0, 2), Vec3(800, 400, 30), Vec3(123, 321, 0.5f)}) {
        const Vec3 world = cam->ScreenToWorldPoint(screen);
        ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f);
        // And the ray through that pixel passes through the point.
        const Ray r = cam->ScreenPointToRay(Vec2(screen));
        const Vec3 toPoint = world - r.origin;
        // For a unit direction, the length of this cross product is the point's distance from the
        // ray's line.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, r.direction)), 0, 1e-3f);
    }
    const Vec3 behind = cam->transform().position() - cam->transform().forward() * 3.0f;
    EXPECT_LT(cam->WorldToScreenPoint(behind).z, 0);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    GameObject* other = world.CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), cam);
    cam->SetEnabled(false);
    // The second camera is given no main tag and still serves while the tagged one is off.
    EXPECT_EQ(Camera::Main(world), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), cam);
}

TEST_F(CameraTest, BadLensValuesAreReportedAndReplaced) {
    log::LogCapture logs;
    GameObject* o = world.CreateObject("Broken");
    // The object stays inactive until the lens is set, so activation meets the three bad values
    // together.
    o->SetActive(false);
    Camera* c = o->AddComponent<Camera>();
    c->fieldOfView = 0;
    c->nearClipPlane = -1;
    c->farClipPlane = NAN;
    o->SetActive(true);
    EXPECT_EQ(logs.Count(log::Level::Error, "Camera on 'Broken': fieldOfView 0 is not an angle between 0 and 180 "
                                            "degrees; using 60"),
              1);
    // One entry for each bad field: the angle, the near plane and the far plane. They are counted
    // before a matrix is asked for, so activation alone has to produce them.
    EXPECT_EQ(logs.Entries().size(), 3u);
    const Mat4 m = c->viewProjectionMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j]));
    // A pixel that is not a number looks straight ahead.
    ExpectNear(c->ScreenPointToRay({NAN, 3}).direction, o->transform().forward());
}

}  // namespace
