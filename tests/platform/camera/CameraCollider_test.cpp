/*
 * Checks how far a following camera is pulled in when boxes stand between it and its pivot. The
 * fixture builds a world with a main camera, a pivot and a virtual camera that carries the
 * collider; a test adds boxes, steps the world and reads the camera's z. The parameterised cases
 * settle within one step, while the last test runs many steps to watch the way back out. Pivot and
 * boxes share one line along negative z, so distances can be read from z alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraCollider.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace platform::camera;

namespace {

constexpr float kDt = 0.02f;
constexpr int kWalls = 10;

// A pivot at head height with a camera that wants to be 3 units behind it,
// kept out of layer 10 by a sphere of 0.2.
class CameraColliderTest : public ::testing::Test {
public:
    CameraColliderTest() {
        world.Facility<CameraSystem>();
        world.Facility<PhysicsWorld>();
        GameObject* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        o->AddComponent<CameraBrain>();
        pivot = world.CreateObject("Pivot");
        pivot->transform().SetPosition({0, 1.5f, 0});
        GameObject* v = world.CreateObject("PlayerCam");
        vcam = v->AddComponent<VirtualCamera>();
        vcam->follow = pivot->transform();
        vcam->followOffset = {0, 0, -3};
        keeper = v->AddComponent<CameraCollider>();
        keeper->collideWith = LayerMask::GetMask({kWalls});
        keeper->radius = 0.2f;
    }

    // A box centred on the line behind the pivot, `depth` units behind it.
    GameObject* Box(const char* name, float depth, Vec3 size, int layer = kWalls, bool trigger = false) {
        // The depth goes to the box's centre, so the near face lies half the thickness closer: a
        // kWall at depth 2.5 starts at 2.4.
        GameObject* o = world.CreateObject(name);
        o->layer = layer;
        o->transform().SetPosition({0, 1.5f, -depth});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    float CameraZ() const { return cam->transform().position().z; }

    World world;
    Camera* cam = nullptr;
    GameObject* pivot = nullptr;
    VirtualCamera* vcam = nullptr;
    CameraCollider* keeper = nullptr;
};

const Vec3 kWall{4, 3, 0.2f};
const Vec3 kPole{0.08f, 1.6f, 0.08f};

// The build function runs after the fixture is set up and before the first step, so the obstacle
// is there when the camera is first placed.
struct ObstacleCase {
    const char* name;
    std::function<void(CameraColliderTest&)> build;
    float cameraZ;  // where the camera settles
};
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class CameraColliderCases : public CameraColliderTest,
                            public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(CameraColliderCases, TheCameraStopsShortOfSolidThingsOnItsLayers) {
    GetParam().build(*this);
    world.Step(kDt);
    EXPECT_NEAR(CameraZ(), GetParam().cameraZ, 0.02f);
    // The camera still looks the way the pivot faces.
    EXPECT_NEAR(glm::dot(cam->transform().rotation() * math::kForward, math::kForward), 1, 1e-4f);
}

// With pole and wall together, the pole at 1.5 is passed over and the wall's face at 2.4 less the
// 0.2 radius gives 2.2. For the wall at 0.45 the same sum gives 0.35 - 0.2 = 0.15, which the
// minimum of 0.3 overrides. The names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, CameraColliderCases,
    ::testing::Values(
        ObstacleCase{"NothingBehind", [](CameraColliderTest&) {}, -3},
        // The wall's near face is at 1.9; the sphere's centre stops 0.2 before it.
        ObstacleCase{"AWall", [](CameraColliderTest& t) { t.Box("Wall", 2, kWall); }, -1.7f},
        ObstacleCase{"AWallOnAnotherLayer", [](CameraColliderTest& t) { t.Box("Prop", 2, kWall, 8); }, -3},
        ObstacleCase{"ATriggerZone",
                     [](CameraColliderTest& t) { t.Box("Zone", 2, kWall, kWalls, true); }, -3},
        ObstacleCase{"AThinPole", [](CameraColliderTest& t) { t.Box("Pole", 2, kPole); }, -3},
        ObstacleCase{"AWallBehindAThinPole",
                     [](CameraColliderTest& t) {
                         t.Box("Pole", 1.5f, kPole);
                         t.Box("Wall", 2.5f, kWall);
                     },
                     -2.2f},
        // Never nearer the pivot than minimumDistance, even against a wall.
        ObstacleCase{"AWallRightBehindThePivot",
                     [](CameraColliderTest& t) { t.Box("Wall", 0.45f, kWall); }, -0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraColliderTest, GoesInAtOnceAndComesBackOutAtItsSpeed) {
    world.Step(kDt);
    ASSERT_NEAR(CameraZ(), -3, 1e-3f);
    GameObject* wall = Box("Wall", 2, kWall);
    world.Step(kDt);
    EXPECT_NEAR(CameraZ(), -1.7f, 0.02f);

    wall->SetActive(false);
    // Starting from -1.7, 0.2 s at this speed covers 0.4 units, hence the -2.1 below.
    keeper->recoverSpeed = 2;
    for (int i = 0; i < 10; ++i) world.Step(kDt);  // 0.2 s at 2 units/s
    EXPECT_NEAR(CameraZ(), -2.1f, 0.03f);
    // One more second allows 2 units where only 0.9 are left, so the camera has to stop at its
    // wanted distance and not run past it.
    for (int i = 0; i < 50; ++i) world.Step(kDt);
    EXPECT_NEAR(CameraZ(), -3, 1e-3f);

    // Game time stopped (a pause panel): nothing comes back out.
    Box("Wall2", 2, kWall);
    // This step pulls the camera in; without it the wall would be gone before it had any effect.
    world.Step(kDt);
    GameObject* wall2 = world.Find("Wall2");
    wall2->SetActive(false);
    world.time.timeScale = 0;
    // Ten such steps moved the camera out by 0.4 above; with the time scale at 0 they must add
    // nothing.
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    EXPECT_NEAR(CameraZ(), -1.7f, 0.02f);
}

}  // namespace
