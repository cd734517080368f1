/*
 * Checks how virtual cameras compete to drive the one real camera, and how the view moves between
 * them. Tests create virtual cameras inactive, set them up, enable them in a chosen order and step
 * the world, then read the real camera's position, lens and rotation. Ranking, fallback, blending,
 * following, looking at a target and noise are each covered this way. Time moves only through
 * world steps of a fixed length, so the step in which a camera is enabled decides both its rank
 * and the start of its blend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace platform::camera;
using platform::tween::Ease;

namespace {

// An eighth of a second is exact in binary, so eight steps add up to exactly one second and a
// blend can be checked right at its end.
constexpr float kVirtualCameraDt = 0.125f;

void Advance(World& w, float seconds) {
    // The step count is rounded, not cut off, so a quotient just under a whole number loses no
    // step. 0.5 s gives 4 steps, and 0 s gives none.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kVirtualCameraDt)); i < n; ++i) w.Step(kVirtualCameraDt);
}

float Yaw(const Quat& q) {
    // The angle is 0 when facing along +Z and 90 along +X; any pitch is ignored, as y is not used.
    const Vec3 f = q * math::kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        world.Facility<CameraSystem>();
        GameObject* o = world.CreateObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
    }

    // A virtual camera standing at x on the X axis, facing `yaw`, created inactive.
    VirtualCamera* Make(const char* name, float x, float yaw, float fov = 60) {
        GameObject* o = world.CreateObject(name);
        // The object is inactive before the component is added, so the test can still set fields
        // and choose the frame in which the camera joins the ranking.
        o->SetActive(false);
        o->transform().SetPosition({x, 0, 0});
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* v = o->AddComponent<VirtualCamera>();
        v->fieldOfView = fov;
        return v;
    }
    void Enable(VirtualCamera* v) {
        v->gameObject().SetActive(true);
        // This step costs no blend time: the frame that sees the switch still shows the old view,
        // and an Advance of 1 s afterwards means 1 s into the blend.
        world.Step(kVirtualCameraDt);  // the brain sees it in this frame
    }
    Vec3 camPos() const { return cam->transform().position(); }

    World world;
    Camera* cam;
    CameraBrain* brain;
};

TEST_F(VirtualCameraTest, TheNewestEnabledCameraWinsAndTheBlendTakesItsTime) {
    VirtualCamera* a = Make("A", 0, 0, 60);
    VirtualCamera* b = Make("B", 10, 90, 40);
    b->priority = 1;  // lower than A: recency still wins
    b->blendTime = 2;
    b->blendEase = Ease::Linear;
    Enable(a);
    // The first camera is a cut.
    EXPECT_EQ(camPos(), Vec3(0));
    EXPECT_EQ(brain->activeVirtualCamera(), a);

    Enable(b);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(camPos(), Vec3(0));
    Advance(world, 1.0f);
    // Half of the 2 s has passed on a linear ease, so each value is midway: x between 0 and 10,
    // field of view between 60 and 40, yaw between 0 and 90.
    EXPECT_NEAR(camPos().x, 5, 1e-5f);
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-4f);
    EXPECT_NEAR(Yaw(cam->transform().rotation()), 45, 1e-3f);
    Advance(world, 1.0f);
    EXPECT_FALSE(brain->isBlending());
    // Once the blend is over the view has to be the target's own, with no rounding left from
    // interpolation, hence the exact comparisons.
    EXPECT_EQ(camPos(), Vec3(10, 0, 0));
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->transform().rotation(), b->transform().rotation());
    EXPECT_TRUE(b->isLive());
    EXPECT_FALSE(a->isLive());
}

// How long the blend into a camera takes and its shape, with the brain's
// default and the camera's own override.
struct BlendCase {
    const char* name;
    float brainTime;
    float cameraTime;  // negative: the brain's default
    // This counts only when cameraTime is not negative: BrainDefault sets Linear here and still
    // expects the brain's eased curve.
    Ease cameraEase;
    std::vector<std::pair<float, float>> samples;  // seconds after the switch → x
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class VirtualCameraBlend : public VirtualCameraTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(VirtualCameraBlend, FollowsTheBlendSettings) {
    const BlendCase& c = GetParam();
    brain->defaultBlendTime = c.brainTime;
    VirtualCamera* a = Make("A", 0, 0);
    VirtualCamera* b = Make("B", 10, 0);
    b->blendTime = c.cameraTime;
    b->blendEase = c.cameraEase;
    Enable(a);
    Enable(b);
    float now = 0;
    for (auto [time, x] : c.samples) {
        // Sample times count from the switch, so only the difference is stepped and they must be
        // in rising order. A time of 0 takes no step and checks the switch frame itself.
        Advance(world, time - now);
        now = time;
        EXPECT_NEAR(camPos().x, x, 1e-4f) << "at " << time;
    }
}

// The first sample of BrainDefault is a quarter of the way through 2 s. A sine ease gives (1 -
// cos(pi / 4)) / 2 = 0.14644661, times 10 units; a linear one would give 2.5. A camera time of 0
// is a real override and means a cut, unlike -1.
INSTANTIATE_TEST_SUITE_P(
    Settings, VirtualCameraBlend,
    ::testing::Values(
        // 2 s and an ease in and out by default: slow at first, half at half time.
        BlendCase{"BrainDefault", 2, -1, Ease::Linear, {{0.5f, 1.4644661f}, {1.0f, 5}, {2.0f, 10}}},
        BlendCase{"CameraOverride", 2, 0.5f, Ease::Linear, {{0.25f, 5}, {0.5f, 10}}},
        BlendCase{"CutByTheBrain", 0, -1, Ease::Linear, {{0.0f, 10}}},
        BlendCase{"CutByTheCamera", 2, 0, Ease::Linear, {{0.0f, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualCameraTest, DisablingTheLiveCameraFallsBackToThePreviousOne) {
    VirtualCamera* a = Make("A", 0, 0);
    VirtualCamera* b = Make("B", 10, 0);
    VirtualCamera* c = Make("C", 20, 0);
    // With no blend time each switch is a cut, so one step is enough to read the final x.
    for (VirtualCamera* v : {a, b, c}) v->blendTime = 0;
    Enable(a);
    Enable(b);
    Enable(c);
    EXPECT_EQ(camPos().x, 20);
    // The live camera is taken away in two ways: here by disabling the component, and further down
    // by deactivating its object.
    c->SetEnabled(false);
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_EQ(camPos().x, 10);
    b->gameObject().SetActive(false);
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_EQ(camPos().x, 0);
    // Nothing left: the camera stays where it was.
    a->SetEnabled(false);
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(camPos().x, 0);
}

TEST_F(VirtualCameraTest, CamerasEnabledInTheSameFrameAreRankedByPriorityThenOrder) {
    VirtualCamera* a = Make("A", 0, 0);
    VirtualCamera* b = Make("B", 10, 0);
    VirtualCamera* c = Make("C", 20, 0);
    a->priority = 20;
    // Both are activated with no step in between, so they share a frame and recency cannot
    // separate them.
    a->gameObject().SetActive(true);
    b->gameObject().SetActive(true);
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    // The priority is changed on a camera that is already enabled, so the ranking has to notice it
    // without a new activation.
    b->priority = 20;  // equal now: the later one wins
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(world.Facility<CameraSystem>().LiveVirtualCamera(), b);
    Enable(c);  // a later frame beats any priority
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_EQ(world.Facility<CameraSystem>().RankedVirtualCameras(), (std::vector<VirtualCamera*>{c, b, a}));
}

TEST_F(VirtualCameraTest, ANewCameraMidBlendBlendsOnFromWhereTheViewIs) {
    VirtualCamera* a = Make("A", 0, 0);
    VirtualCamera* b = Make("B", 10, 0);
    VirtualCamera* c = Make("C", 0, 0);
    c->transform().SetPosition({0, 8, 0});
    for (VirtualCamera* v : {b, c}) {
        v->blendTime = 1;
        v->blendEase = Ease::Linear;
    }
    Enable(a);
    Enable(b);
    Advance(world, 0.5f);
    ASSERT_NEAR(camPos().x, 5, 1e-5f);
    // The first blend is dropped half way. The new one starts from the view at (5, 0, 0), not from
    // where B stands.
    Enable(c);
    EXPECT_NEAR(camPos().x, 5, 1e-5f);  // no jump at the switch
    Advance(world, 0.5f);
    // Half way from (5, 0, 0) to C at (0, 8, 0) is (2.5, 4, 0).
    EXPECT_NEAR(camPos().x, 2.5f, 1e-5f);
    EXPECT_NEAR(camPos().y, 4, 1e-5f);
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsPlaceTheCameraInTheSameFrame) {
    GameObject* rig = world.CreateObject("Rig");
    rig->transform().SetPosition({1, 2, 0});
    rig->transform().SetEulerAngles({0, 90, 0});
    VirtualCamera* v = Make("Follow", 0, 0);
    v->follow = &rig->transform();
    v->followOffset = {0, 0, -4};  // four units behind the rig
    Enable(v);
    // At a yaw of 90 the rig faces +X, so four units behind it is x = 1 - 4 = -3.
    EXPECT_NEAR(camPos().x, -3, 1e-4f);
    EXPECT_NEAR(camPos().y, 2, 1e-4f);
    EXPECT_NEAR(Yaw(cam->transform().rotation()), 90, 1e-3f);
    EXPECT_NEAR(v->transform().position().x, -3, 1e-4f);  // the virtual camera's own object moved too

    rig->transform().SetEulerAngles({0, 180, 0});
    world.Step(kVirtualCameraDt);
    // Now the rig faces -Z, so behind it is +Z. The camera is already live, so the move shows
    // after one step without a blend.
    EXPECT_NEAR(camPos().z, 4, 1e-4f);

    v->followSpace = FollowSpace::World;
    GameObject* baby = world.CreateObject("Baby");
    baby->transform().SetPosition({1, 2, 10});
    v->lookAt = &baby->transform();
    world.Step(kVirtualCameraDt);
    // In world space the offset is not turned with the rig, which still has a yaw of 180, so z is
    // -4 again. The target at z = 10 then lies straight ahead along +Z.
    EXPECT_NEAR(camPos().z, -4, 1e-4f);
    const Vec3 f = cam->transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-4f);
    // A broken lens on the virtual camera falls back to 60 degrees.
    v->fieldOfView = NAN;
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(cam->fieldOfView, 60);
}

TEST_F(VirtualCameraTest, AMainCameraWithoutABrainIsDrivenWithTheDefaults) {
    // Only the brain component goes; the tagged camera stays and must still be driven. The
    // fixture's brain pointer must not be used after this.
    world.Destroy(brain);
    VirtualCamera* a = Make("A", 0, 0);
    VirtualCamera* b = Make("B", 10, 0);
    Enable(a);
    Enable(b);
    Advance(world, 1.0f);
    EXPECT_NEAR(camPos().x, 5, 1e-4f);  // the 2 s eased default, half way
    Advance(world, 1.0f);
    EXPECT_EQ(camPos().x, 10);
}

TEST_F(VirtualCameraTest, NoiseGainsShakeTheViewAndZeroGainsLeaveItStill) {
    VirtualCamera* v = Make("Shaky", 2, 30);
    v->SetNoise(0, 0);
    Enable(v);
    const Vec3 base = v->BasePose().position;
    const Quat baseRot = v->BasePose().rotation;
    for (int i = 0; i < 20; ++i) {
        world.Step(kVirtualCameraDt);
        ASSERT_EQ(camPos(), base);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        ASSERT_NEAR(std::abs(glm::dot(cam->transform().rotation(), baseRot)), 1.0f, 1e-6f);
    }

    // Travel of the view over a second at a gentle and at a hard shake.
    auto travel = [&](float amplitude, float frequency) {
        v->SetNoise(amplitude, frequency);
        float moved = 0, furthest = 0;
        Vec3 last = camPos();
        for (int i = 0; i < 8; ++i) {
            world.Step(kVirtualCameraDt);
            // The path length is summed step by step, since a shake can end near its start. The
            // furthest distance from the base is kept apart for the bound.
            moved += glm::length(camPos() - last);
            furthest = std::max(furthest, glm::length(camPos() - base));
            last = camPos();
        }
        // Each axis stays within its amplitude times the gain.
        const float bound = glm::length(v->Noise()->positionAmplitude) * amplitude * 1.1f;
        EXPECT_LE(furthest, bound);
        return moved;
    };
    const float gentle = travel(0.5f, 0.3f);
    const float hard = travel(2, 100);
    EXPECT_GT(gentle, 0);
    EXPECT_GT(hard, gentle * 10);

    // A frequency gain of 0 freezes the shake where it is.
    v->SetNoise(2, 0);
    // One step settles the view under the new gain; the next must then give exactly the same
    // position, still away from the base.
    world.Step(kVirtualCameraDt);
    const Vec3 frozen = camPos();
    world.Step(kVirtualCameraDt);
    EXPECT_EQ(camPos(), frozen);
    EXPECT_NE(frozen, base);
}

TEST_F(VirtualCameraTest, TheSameSeedShakesTheSameWay) {
    auto record = [](int seed) {
        // Each recording gets a world of its own, so neither elapsed time nor earlier noise
        // carries over between runs.
        World w;
        GameObject* o = w.CreateObject("Shaky");
        auto* v = o->AddComponent<VirtualCamera>();
        auto* n = o->AddComponent<CameraNoise>();
        n->seed = seed;
        n->frequencyGain = 3;
        std::vector<Vec3> seen;
        for (int i = 0; i < 10; ++i) {
            w.Step(kVirtualCameraDt);
            // The pose is read from the virtual camera itself, as this world has no real camera to
            // drive.
            seen.push_back(v->State().position);
        }
        return seen;
    };
    EXPECT_EQ(record(4), record(4));
    EXPECT_NE(record(4), record(5));
}

}  // namespace
