/*
 * Casts rays and spheres into small worlds built in code and compares the hits with positions
 * worked out by hand. A parameterized test runs one set of checks over several collider shapes.
 * The others cover layer masks and triggers, child colliders, colliders changed between queries,
 * rays that start inside a shape, sphere queries and invalid input. Most scenes lie along the +Z
 * axis from the origin, so an expected distance is simply the z of the nearest face.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/app/Log.h"
#include "platform/physics/MeshCollider.h"

using namespace physicstest;
using platform::PhysicsWorld;
using platform::Ray;
using platform::RaycastHit;
using platform::World;

namespace {

// One row of the shape test. Points and normals are in world space; direction and normal must have
// unit length, because the test compares distances and a dot product directly.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject*)> add;  // puts one collider on an object at (0, 0, 5)
    Vec3 origin, direction;
    Vec3 point, normal;
};
// GoogleTest finds this function through the parameter's namespace and uses it in failure
// messages; otherwise it would print the struct as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class RayAgainstShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RayAgainstShape, ReportsPointNormalAndDistance) {
    World world;
    GameObject* target = world.CreateObject("Target");
    // Placed before the collider is added, so the row's function can still turn or scale the
    // object around this position.
    target->transform().SetPosition({0, 0, 5});
    GetParam().add(target);

    RaycastHit hit;
    const Ray ray{GetParam().origin, GetParam().direction};
    ASSERT_TRUE(Physics(world).Raycast(ray, 100, platform::LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Target");
    EXPECT_EQ(hit.gameObject(), target);
    EXPECT_NEAR(hit.point.x, GetParam().point.x, 2e-3f);
    EXPECT_NEAR(hit.point.y, GetParam().point.y, 2e-3f);
    EXPECT_NEAR(hit.point.z, GetParam().point.z, 2e-3f);
    // With two unit vectors a dot product of 1 means the same direction, so a flipped normal would
    // give -1 and fail.
    EXPECT_NEAR(glm::dot(hit.normal, GetParam().normal), 1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, glm::length(GetParam().point - GetParam().origin), 2e-3f);

    // The same ray cut short of the surface misses.
    EXPECT_FALSE(
        Physics(world).Raycast(ray, hit.distance - 0.05f, platform::LayerMask::Everything()));
}

// Each row's expected point follows from the object's centre at z = 5 and the shape's extent. In
// the mesh row the ramp passes through that centre, so a ray straight down meets it at y = 0. The
// index order 0, 2, 1 matters there: the cross product of its edges points up and towards -Z, as
// the expected normal does.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayAgainstShape,
    ::testing::Values(ShapeCase{"Box",
                                [](GameObject* o) {
                                    o->AddComponent<platform::BoxCollider>()->size = {2, 2, 2};
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                {0, 0, 4},
                                {0, 0, -1}},
                      ShapeCase{"BoxWithCenterRotatedAndScaled",
                                [](GameObject* o) {
                                    // The quarter turn lays local X along world Z, so the X scale
                                    // of 2 becomes depth and the near face is at 5 - 1 = 4.
                                    o->transform().SetEulerAngles({0, 90, 0});
                                    o->transform().SetLocalScale({2, 1, 1});
                                    auto* b = o->AddComponent<platform::BoxCollider>();
                                    // Without this offset the box would span y from -0.5 to 0.5
                                    // and the ray at y = 1 would pass over it.
                                    b->center = {0, 1, 0};  // lifts the box by 1
                                    b->size = {1, 1, 1};    // world: 1 wide in X, 2 deep in Z
                                },
                                {0, 1, 0},
                                {0, 0, 1},
                                {0, 1, 4},
                                {0, 0, -1}},
                      ShapeCase{"Sphere",
                                [](GameObject* o) {
                                    o->AddComponent<platform::SphereCollider>()->radius = 1.5f;
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                {0, 0, 3.5f},
                                {0, 0, -1}},
                      ShapeCase{"CapsuleFromAbove",
                                [](GameObject* o) {
                                    auto* c = o->AddComponent<platform::CapsuleCollider>();
                                    c->radius = 0.5f;
                                    // The height includes both round caps, so the top is at 3 / 2
                                    // = 1.5, with no radius added.
                                    c->height = 3;
                                },
                                {0, 10, 5},
                                {0, -1, 0},
                                {0, 1.5f, 5},
                                {0, 1, 0}},
                      ShapeCase{"CapsuleAlongX",
                                [](GameObject* o) {
                                    auto* c = o->AddComponent<platform::CapsuleCollider>();
                                    c->radius = 0.5f;
                                    c->height = 4;
                                    // Axis 0 lays the capsule along X and puts its tip at x = 2.
                                    // Left upright, it would be hit at x = 0.5.
                                    c->direction = 0;
                                },
                                {10, 0, 5},
                                {-1, 0, 0},
                                {2, 0, 5},
                                {1, 0, 0}},
                      ShapeCase{"TriangleMeshSlope",
                                [](GameObject* o) {
                                    // A 45° ramp rising towards +Z, seen from above.
                                    o->AddComponent<platform::MeshCollider>()->SetTriangles(
                                        {{-2, -2, -2}, {2, -2, -2}, {2, 2, 2}, {-2, 2, 2}},
                                        {0, 2, 1, 0, 3, 2});
                                },
                                {0, 10, 5},
                                {0, -1, 0},
                                {0, 0, 5},
                                {0, 0.70710678f, -0.70710678f}}));

TEST(PhysicsQueries, LayerMasksAndTriggersDecideWhatARayMaySee) {
    World world;
    // The four boxes stand in line, so the name a ray returns shows which nearer ones it skipped.
    Box(world, "Near", {0, 0, 2}, {1, 1, 0.2f}, false, 8);
    Box(world, "Zone", {0, 0, 3}, {1, 1, 0.2f}, true, 0);
    Box(world, "Far", {0, 0, 4}, {1, 1, 0.2f}, false, 0);
    Box(world, "Hidden", {0, 0, 5}, {1, 1, 0.2f}, false, platform::kIgnoreRaycastLayer);
    PhysicsWorld& physics = Physics(world);
    using QTI = platform::QueryTriggerInteraction;
    struct Case {
        int mask;
        QTI triggers;
        const char* expected;  // empty: no hit
    };
    // Near is on layer 8, so a mask for layer 0 passes it and stops at Zone, a trigger. Ignoring
    // triggers moves the hit on to Far. Naming the ignore-raycast layer in the mask makes Hidden
    // visible after all.
    const Case cases[] = {
        {platform::LayerMask::GetMask({8}), QTI::UseGlobal, "Near"},
        {platform::LayerMask::GetMask({0}), QTI::UseGlobal, "Zone"},
        {platform::LayerMask::GetMask({0}), QTI::Ignore, "Far"},
        {platform::LayerMask::GetMask({9}), QTI::UseGlobal, ""},
        {platform::LayerMask::Nothing(), QTI::UseGlobal, ""},
        {platform::LayerMask::GetMask({platform::kIgnoreRaycastLayer}), QTI::UseGlobal, "Hidden"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 50, c.mask, hit, c.triggers);
        EXPECT_EQ(found ? hit.collider->gameObject().name : std::string(), c.expected)
            << "mask " << c.mask;
    }
    // With the world-wide switch off, a query that gives no trigger setting of its own goes
    // through Zone to Far.
    physics.queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 50, platform::LayerMask::GetMask({0}), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");

    // The default mask leaves the ignore-raycast layer out.
    const auto all = physics.RaycastAll({{0, 0, 0}, {0, 0, 1}});
    // The order is part of the check: hits are expected from near to far. Zone is missing because
    // the trigger switch is still off.
    std::vector<std::string> names;
    for (const RaycastHit& h : all) names.push_back(h.collider->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far"}));
}

TEST(PhysicsQueries, LayerMaskReadsNumbersListsAndNames) {
    platform::data::ReadContext ctx(nullptr);
    platform::LayerMask m;
    using Json = platform::data::Json;
    platform::data::FieldCodec<platform::LayerMask>::Read(Json::array({0, 8}), m, ctx);
    // A list holds layer numbers, so 0 and 8 become 1 + 256 = 257.
    EXPECT_EQ(m.value, (1 << 0) | (1 << 8));
    // A bare number is the mask itself and not a layer: 256 is bit 8. It replaces the earlier
    // value, so bit 0 must be gone.
    platform::data::FieldCodec<platform::LayerMask>::Read(Json(256), m, ctx);
    EXPECT_TRUE(m.Contains(8));
    EXPECT_FALSE(m.Contains(0));
    platform::data::FieldCodec<platform::LayerMask>::Read(Json("Everything"), m, ctx);
    EXPECT_TRUE(m.Contains(31));
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is rejected.
    EXPECT_THROW(platform::data::FieldCodec<platform::LayerMask>::Read(Json::array({32}), m, ctx),
                 platform::data::ReadError);
    EXPECT_THROW(platform::data::FieldCodec<platform::LayerMask>::Read(Json("Walls"), m, ctx),
                 platform::data::ReadError);
}

TEST(PhysicsQueries, HitOnAChildColliderNamesTheChildAndItsBody) {
    World world;
    GameObject* item = world.CreateObject("Item");
    item->transform().SetPosition({0, 0, 5});
    auto* rb = item->AddComponent<platform::Rigidbody>();
    rb->useGravity = false;
    // The handle has a collider but no body of its own, so a hit on it has to report the parent's
    // body.
    GameObject* handle = world.CreateObject("Handle", &item->transform());
    handle->transform().SetLocalPosition({0, 2, 0});
    handle->AddComponent<platform::BoxCollider>()->size = {1, 1, 1};
    item->AddComponent<platform::BoxCollider>()->size = {1, 1, 1};

    RaycastHit hit;
    // A mask of -1 has all bits set and so takes in every layer. The ray at y = 2 passes above the
    // item's own box, which ends at y = 0.5.
    ASSERT_TRUE(Physics(world).Raycast({{0, 2, 0}, {0, 0, 1}}, 20, -1, hit));
    EXPECT_EQ(&hit.collider->gameObject(), handle);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.gameObject(), item);  // what pick-up code takes: the body's object
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    ASSERT_TRUE(Physics(world).Raycast({{0, 0, 0}, {0, 0, 1}}, 20, -1, hit));
    EXPECT_EQ(&hit.collider->gameObject(), item);
}

TEST(PhysicsQueries, FollowsCodeMovesAndSwitches) {
    World world;
    GameObject* wall = Box(world, "Wall", {0, 0, 5}, {4, 4, 1});
    PhysicsWorld& physics = Physics(world);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(ray, 20, -1, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);

    wall->transform().SetPosition({0, 0, 8});  // a static collider moved by code
    // Here a world step brings the moved collider up to date; the scale change below uses an
    // explicit sync and no step.
    world.Step(kFrame);
    ASSERT_TRUE(physics.Raycast(ray, 20, -1, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 2e-3f);

    wall->transform().SetLocalScale({1, 1, 3});  // thicker: 3 deep
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast(ray, 20, -1, hit));
    // The centre stays at z = 8 and half of the new depth is 1.5, which leaves 6.5.
    EXPECT_NEAR(hit.distance, 6.5f, 2e-3f);

    // Unlike the moves above, these switches must show in the next query with neither a step nor a
    // sync between.
    wall->GetComponent<platform::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(ray, 20, -1));
    wall->GetComponent<platform::BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast(ray, 20, -1));
    wall->SetActive(false);
    EXPECT_FALSE(physics.Raycast(ray, 20, -1));
}

TEST(PhysicsQueries, RayStartingInsideAColliderPassesOutOfIt) {
    World world;
    Box(world, "Room", {0, 0, 0}, {4, 4, 4});
    Box(world, "Beyond", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    // The origin is at the middle of Room, whose far side is crossed at z = 2 without being
    // reported.
    ASSERT_TRUE(Physics(world).Raycast({{0, 0, 0}, {0, 0, 1}}, 20, -1, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Beyond");
}

TEST(PhysicsQueries, SphereTestsAndCasts) {
    World world;
    Box(world, "Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 0);
    Box(world, "Crate", {3, 0.5f, 0}, {1, 1, 1}, false, 8);
    PhysicsWorld& physics = Physics(world);
    const int floorOnly = platform::LayerMask::GetMask({0});

    // The ground test: a sphere at the feet.
    EXPECT_TRUE(physics.CheckSphere({0, 0.1f, 0}, 0.2f, floorOnly));
    EXPECT_FALSE(physics.CheckSphere({0, 0.3f, 0}, 0.2f, floorOnly));
    EXPECT_FALSE(
        physics.CheckSphere({3, 0.5f, 0}, 0.2f, floorOnly));  // inside the crate, wrong layer
    EXPECT_TRUE(physics.CheckSphere({3, 0.5f, 0}, 0.2f));

    // The centre is 0.1 from the crate's face at x = 2.5 and 0.1 above the floor, so a radius of
    // 0.3 touches both. The floor, which was created first, is expected first.
    const auto both = physics.OverlapSphere({2.4f, 0.1f, 0}, 0.3f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->gameObject().name, "Floor");
    EXPECT_EQ(both[1]->gameObject().name, "Crate");

    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast({{0, 0.5f, 0}, {1, 0, 0}}, 0.25f, hit, 10,
                                   platform::LayerMask::GetMask({8})));
    EXPECT_EQ(hit.collider->gameObject().name, "Crate");
    // The distance is how far the sphere's centre travels: 2.5 - 0.25 = 2.25. The hit point lies
    // on the crate's face, one radius further on.
    EXPECT_NEAR(hit.distance, 2.25f, 5e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 5e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

TEST(PhysicsQueries, BrokenQueriesAreRefusedWithOneError) {
    World world;
    Box(world, "Wall", {0, 0, 5}, {4, 4, 1});
    PhysicsWorld& physics = Physics(world);
    platform::log::LogCapture capture;
    RaycastHit hit;
    // Three rounds make twelve refused calls of four kinds: a NaN origin, a zero direction, a
    // negative radius and a NaN radius. The repeats must stay silent, so four errors are expected
    // in total.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(physics.Raycast({{0, NAN, 0}, {0, 0, 1}}, 20, -1, hit));
        EXPECT_FALSE(physics.Raycast({{0, 0, 0}, {0, 0, 0}}, 20, -1, hit));
        EXPECT_FALSE(physics.CheckSphere({0, 0, 5}, -1));
        EXPECT_FALSE(physics.SphereCast({{0, 0, 0}, {0, 0, 1}}, NAN, hit));
    }
    // Placed before the count, so an error logged for the negative length would raise the total
    // above four.
    EXPECT_FALSE(
        physics.Raycast({{0, 0, 0}, {0, 0, 1}}, -3, -1, hit));  // no length: no hit, no error
    int errors = 0;
    // The comparison adds 1 for each entry at error level and 0 for others.
    for (const auto& e : capture.Entries()) errors += e.level == platform::log::Level::Error;
    EXPECT_EQ(errors, 4);
    // An infinite ray is traced as a long one.
    EXPECT_TRUE(physics.Raycast({{0, 0, 0}, {0, 0, 1}}, INFINITY, -1, hit));
}

}  // namespace
