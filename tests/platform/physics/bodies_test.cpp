/*
 * Runs rigid bodies and colliders through short scenes and reads the results back from transforms,
 * velocities, logged events and ray casts. Each test builds its own World, adds objects in code or
 * from a scene file, and mostly steps it in fixed 0.02 s frames. Pushes and field changes are
 * expected to show after a step, so the order of setting up, stepping and checking matters. The
 * later tests feed in unusable shapes and values, and expect an error or a quiet absence instead
 * of a hit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/app/Log.h"
#include "platform/physics/MeshCollider.h"

using namespace physicstest;
using platform::ForceMode;
using platform::Rigidbody;
using platform::World;

namespace {

// The body keeps its default mass and gravity here; tests that need others set them on the
// returned object before its first step.
GameObject* Ball(World& w, const std::string& name, Vec3 position, float radius = 0.25f) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<platform::SphereCollider>()->radius = radius;
    o->AddComponent<Rigidbody>();
    return o;
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, for 10 along X on a 2 kg body
};

TEST(Rigidbodies, ForcesChangeVelocityByMode) {
    // For a push of 10, Force and Impulse are divided by the 2 kg mass, while Force and
    // Acceleration are scaled by the 0.02 s step. That gives 0.1, 0.2, 5 and 10.
    const ForceCase cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const ForceCase& c : cases) {
        World world;
        GameObject* o = Ball(world, "Ball", {0, 5, 0});
        auto* rb = o->GetComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        Frames(world, 1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0) << "forces wait for the step";
        Frames(world, 1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        Frames(world, 3);  // applied once, not every step
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Four steps have passed since the push, and the step that applies it already moves the
        // body at the new speed. For Impulse that is 5 x 4 x 0.02 = 0.4; moving at the old speed
        // first would give 0.3.
        EXPECT_NEAR(o->transform().position().x, c.expectedSpeed * 4 * 0.02f, 1e-4f);
        EXPECT_NEAR(o->transform().position().y, 5, 1e-6f);
    }
}

TEST(Rigidbodies, FallUnderGravityAndRestOnTheFloor) {
    World world;
    Box(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball(world, "Ball", {0, 2, 0});
    Frames(world, 10);
    // The bound uses nine steps of falling (0.18 s) instead of ten and adds 0.05 of slack, so the
    // ball must be below about 1.89.
    EXPECT_LT(ball->transform().position().y, 2 - 0.5f * 9.81f * 0.18f * 0.18f + 0.05f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -1.0f);
    // Three more seconds are plenty for a 1.75 m drop. The floor's top is at y = 0, so a resting
    // ball has its centre one radius, 0.25, above it.
    Frames(world, 150);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
}

TEST(Rigidbodies, CollisionEnterCarriesPointsNormalsAndSpeed) {
    World world;
    std::vector<std::string> log;
    GameObject* floor = Box(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorProbe = floor->AddComponent<Probe>();
    floorProbe->log = &log;
    floorProbe->label = "floor";
    GameObject* ball = Ball(world, "Ball", {1, 1, 0});
    auto* ballProbe = ball->AddComponent<Probe>();
    ballProbe->log = &log;
    ballProbe->label = "ball";
    // The ball lands after about 0.4 s, well within these 2 s. One entry for each side shows that
    // lasting contact does not repeat the event.
    Frames(world, 100);
    // Both sides hear it, in the order the colliders were switched on.
    EXPECT_EQ(log, (std::vector<std::string>{"floor: hit Ball", "ball: hit Floor"}));

    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    const platform::Collision& c = ballProbe->collisions[0];
    EXPECT_EQ(c.gameObject(), floor);
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.02f);   // on the floor's top
    EXPECT_NEAR(c.GetContact(0).point.x, 1, 0.02f);
    // The value is the listener's velocity minus the other side's. The ball falls 0.75 m and
    // arrives at about -3.8; the floor's own record below shows the same speed with the sign
    // turned.
    EXPECT_LT(c.relativeVelocity.y, -2.0f);  // it came down fast
    EXPECT_GT(c.impulse.y, 0);

    ASSERT_EQ(floorProbe->collisions.size(), 1u);
    const platform::Collision& f = floorProbe->collisions[0];
    EXPECT_EQ(f.gameObject(), ball);
    EXPECT_EQ(f.rigidbody.get(), ball->GetComponent<Rigidbody>());
    // The normal points towards whoever receives the event, so the floor gets the ball's normal
    // reversed.
    EXPECT_NEAR(f.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_GT(f.relativeVelocity.y, 2.0f);
}

TEST(Rigidbodies, SwitchBetweenKinematicAndDynamicAtRunTime) {
    World world;
    Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* hand = world.CreateObject("Hand");
    hand->transform().SetPosition({0, 3, 0});
    GameObject* item = Ball(world, "Item", {4, 0.25f, 0});
    auto* rb = item->GetComponent<Rigidbody>();
    Frames(world, 5);

    // Picked up: kinematic, carried at the hand, ignoring gravity.
    rb->isKinematic = true;
    item->transform().SetParent(&hand->transform(), false);
    // The offset is along z only, so the item's x and y must match the hand's in each frame.
    item->transform().SetLocalPosition({0, 0, 0.5f});
    for (int i = 0; i < 20; ++i) {
        hand->transform().SetPosition({i * 0.1f, 3, 0});
        world.Step(kFrame);
        EXPECT_NEAR(item->transform().position().y, 3, 1e-5f);
        EXPECT_NEAR(item->transform().position().x, i * 0.1f, 1e-5f);
    }
    // Nothing set this velocity: the body gets it from being carried 0.1 in each 0.02 s step,
    // which is 5 per second.
    EXPECT_NEAR(rb->velocity().x, 0.1f / kFrame, 0.01f);  // the hand's speed
    rb->AddForce({1000, 0, 0});                           // a kinematic body ignores forces
    Frames(world, 2);
    EXPECT_NEAR(item->transform().position().x, 1.9f, 1e-5f);

    // Dropped: the push is given in the same frame as the switch.
    rb->AddForce({0, 0, 100}, ForceMode::Impulse);
    // The push was given while the body was still kinematic. What counts is its state at the next
    // step, otherwise the impulse would be dropped like the force above.
    rb->isKinematic = false;
    item->transform().SetParent(nullptr);
    const Vec3 dropped = item->transform().position();
    Frames(world, 1);
    EXPECT_NEAR(rb->velocity().z, 100.0f, 0.5f);  // 1 kg, starting from rest
    EXPECT_LT(rb->velocity().y, 0);
    EXPECT_GT(item->transform().position().z, dropped.z + 1.5f);
    Frames(world, 5);
    EXPECT_LT(item->transform().position().y, 3);
}

TEST(Rigidbodies, KinematicBodyPushesDynamicOnes) {
    World world;
    Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* pusher = Box(world, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* crate = Box(world, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Frames(world, 5);
    for (int i = 1; i <= 50; ++i) {
        pusher->GetComponent<Rigidbody>()->MovePosition({-2 + i * 0.05f, 0.5f, 0});
        world.Step(kFrame);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-5f);
    // The pusher ends with its front face at 1.0, which puts a crate of half width 0.5 at 1.5; the
    // bound allows for a little overlap.
    EXPECT_GT(crate->transform().position().x, 1.3f);
}

TEST(Rigidbodies, FrozenRotationStaysPut) {
    World world;
    GameObject* a = Ball(world, "Free", {0, 5, 0});
    GameObject* b = Ball(world, "Frozen", {3, 5, 0});
    for (GameObject* o : {a, b}) o->GetComponent<Rigidbody>()->useGravity = false;
    b->GetComponent<Rigidbody>()->constraints = platform::RigidbodyConstraints::FreezeRotation;
    Frames(world, 1);
    for (GameObject* o : {a, b})
        o->GetComponent<Rigidbody>()->AddTorque({0, 5, 0}, ForceMode::Impulse);
    Frames(world, 10);
    EXPECT_GT(std::abs(a->GetComponent<Rigidbody>()->angularVelocity().y), 1.0f);
    EXPECT_EQ(b->GetComponent<Rigidbody>()->angularVelocity(), Vec3(0, 0, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared. Quat(1, 0, 0, 0), with w first, is no rotation.
    EXPECT_NEAR(std::abs(glm::dot(b->transform().rotation(), platform::Quat(1, 0, 0, 0))), 1,
                1e-6f);
}

TEST(Rigidbodies, FastThrownItemDoesNotPassThroughAThinWall) {
    World world;
    Box(world, "Wall", {0, 1, 5}, {6, 6, 0.1f});
    GameObject* toy = Ball(world, "Toy", {0, 1, 0}, 0.1f);
    auto* rb = toy->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Frames(world, 1);
    // At that speed the ball moves 2 m a step, from z = 4 to 6, and would jump over a wall 0.1
    // thick if only end positions were tested.
    rb->AddForce({0, 0, 5000});  // one step of a big push: 100 units per second
    Frames(world, 20);
    EXPECT_LT(toy->transform().position().z, 5);
}

TEST(Rigidbodies, RefusesBrokenNumbers) {
    World world;
    GameObject* ball = Ball(world, "Ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    platform::log::LogCapture capture;
    rb->AddForce({NAN, 0, 0});
    rb->AddTorque({0, INFINITY, 0}, ForceMode::Impulse);
    rb->SetVelocity({0, NAN, 0});
    rb->MovePosition({NAN, 0, 0});
    rb->mass = -1;
    ball->transform().SetPosition(
        {0, INFINITY, 0});  // the transform refuses it; physics never sees it
    Frames(world, 3);
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "non-finite force"));
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "has mass -1"));
    EXPECT_TRUE(platform::math::IsFinite(ball->transform().position()));
    // A NaN let into the velocity would spread to the position on the next step, so an unmoved
    // ball shows that none of the bad vectors got in.
    EXPECT_EQ(ball->transform().position(), Vec3(0, 5, 0));
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);  // still works, with the last good mass
    Frames(world, 1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-5f);
}

// One way to break a collider. add puts the broken shape on the object and returns it, fix repairs
// that same collider in place, and error is a piece of text the logged message must contain.
struct BodiesBrokenCase {
    const char* name;
    std::function<platform::Collider*(GameObject*)> add;
    std::function<void(platform::Collider*)> fix;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BodiesBrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class DegenerateCollider : public ::testing::TestWithParam<BodiesBrokenCase> {};

TEST_P(DegenerateCollider, IsLeftOutWithOneErrorUntilFixed) {
    World world;
    GameObject* o = world.CreateObject("Broken");
    o->transform().SetPosition({0, 0, 5});
    // Kinematic, so that the object stays at z = 5 in the ray's way and does not fall during the
    // steps.
    o->AddComponent<Rigidbody>()->isKinematic = true;
    platform::log::LogCapture capture;
    platform::Collider* c = GetParam().add(o);
    // Three steps with the shape still broken, yet one error is expected, so the report must not
    // be repeated on each step.
    Frames(world, 3);
    const platform::Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics(world).Raycast(ray, 20, -1));
    int errors = 0;
    for (const auto& e : capture.Entries())
        if (e.level == platform::log::Level::Error) {
            ++errors;
            EXPECT_NE(e.message.find("on 'Broken'"), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(GetParam().error), std::string::npos) << e.message;
        }
    EXPECT_EQ(errors, 1);
    // The same component is repaired and must turn up one step later, without being removed and
    // added again.
    GetParam().fix(c);
    Frames(world, 1);
    EXPECT_TRUE(Physics(world).Raycast(ray, 20, -1));
}

// Each fix casts to the type its own add created, so the two must be changed together.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DegenerateCollider,
    ::testing::Values(BodiesBrokenCase{"ZeroBox",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* b = o->AddComponent<platform::BoxCollider>();
                                     b->size = {0, 1, 1};
                                     return b;
                                 },
                                 [](platform::Collider* c) {
                                     static_cast<platform::BoxCollider*>(c)->size = {1, 1, 1};
                                 },
                                 "size [0, 1, 1]"},
                      BodiesBrokenCase{"NegativeBox",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* b = o->AddComponent<platform::BoxCollider>();
                                     b->size = {1, -2, 1};
                                     return b;
                                 },
                                 [](platform::Collider* c) {
                                     static_cast<platform::BoxCollider*>(c)->size = {1, 2, 1};
                                 },
                                 "every side must be above 0"},
                      BodiesBrokenCase{"NaNSphere",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* s = o->AddComponent<platform::SphereCollider>();
                                     // NaN fails every ordered comparison, so a check written as
                                     // radius <= 0 would let it through.
                                     s->radius = NAN;
                                     return s;
                                 },
                                 [](platform::Collider* c) {
                                     static_cast<platform::SphereCollider*>(c)->radius = 1;
                                 },
                                 "radius nan"},
                      BodiesBrokenCase{"NegativeCapsuleHeight",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* s = o->AddComponent<platform::CapsuleCollider>();
                                     s->height = -1;
                                     return s;
                                 },
                                 [](platform::Collider* c) {
                                     static_cast<platform::CapsuleCollider*>(c)->height = 1;
                                 },
                                 "height -1"},
                      BodiesBrokenCase{"CapsuleAlongNoAxis",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* s = o->AddComponent<platform::CapsuleCollider>();
                                     s->direction = 3;
                                     return s;
                                 },
                                 [](platform::Collider* c) {
                                     static_cast<platform::CapsuleCollider*>(c)->direction = 2;
                                 },
                                 "direction 3"},
                      BodiesBrokenCase{
                          "MeshIndexOutOfRange",
                          [](GameObject* o) -> platform::Collider* {
                              auto* m = o->AddComponent<platform::MeshCollider>();
                              m->SetTriangles({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 7});
                              return m;
                          },
                          [](platform::Collider* c) {
                              auto* m = static_cast<platform::MeshCollider*>(c);
                              // Reuses the vertices already in the collider, so the refused call
                              // has to have kept them.
                              m->SetTriangles(m->vertices, {0, 1, 2});
                          },
                          "index 7"},
                      BodiesBrokenCase{"MeshWithPartTriangle",
                                 [](GameObject* o) -> platform::Collider* {
                                     auto* m = o->AddComponent<platform::MeshCollider>();
                                     m->SetTriangles({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1});
                                     return m;
                                 },
                                 [](platform::Collider* c) {
                                     auto* m = static_cast<platform::MeshCollider*>(c);
                                     // The opposite winding to the repair in the case before. The
                                     // ray must hit the triangle from either side.
                                     m->SetTriangles(m->vertices, {0, 2, 1});
                                 },
                                 "multiple of 3"}));

TEST(Colliders, ScaledToNothingDropsOutSilentlyAndComesBack) {
    World world;
    GameObject* o = Box(world, "Pulse", {0, 0, 5}, {1, 1, 1});
    const platform::Ray ray{{0, 0, 0}, {0, 0, 1}};
    platform::log::LogCapture capture;
    // The size is still good and only the scale is zero, which counts as a normal state: the
    // collider is left out, but unlike a zero size nothing is logged.
    o->transform().SetLocalScale({0, 0, 0});
    Frames(world, 1);
    EXPECT_FALSE(Physics(world).Raycast(ray, 20, -1));
    o->transform().SetLocalScale({1, 1, 1});
    Frames(world, 1);
    EXPECT_TRUE(Physics(world).Raycast(ray, 20, -1));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(Colliders, SceneFileFieldsAreRead) {
    World world;
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/physics/bodies.json"));
    GameObject* crate = world.Find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->constraints.value, platform::RigidbodyConstraints::FreezeRotation |
                                         platform::RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(crate->GetComponent<platform::BoxCollider>()->size, Vec3(1, 2, 1));
    auto* ramp = world.Find("Ramp")->GetComponent<platform::MeshCollider>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->triangles.size(), 6u);
    platform::RaycastHit hit;
    // No step has run since loading, so the colliders must already be there for ray casts. The ray
    // starts at y = 10 and reaches down to -10.
    ASSERT_TRUE(Physics(world).Raycast({{0, 10, 10}, {0, -1, 0}}, 20, -1, hit));
    EXPECT_EQ(hit.collider.get(), ramp);
    EXPECT_GE(hit.triangleIndex, 0);

    // A broken value is an error naming the file and the field.
    platform::log::LogCapture capture;
    EXPECT_FALSE(
        world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/physics/bad_constraints.json"));
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "bad_constraints.json"));
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "FreezeSideways"));
}

}  // namespace
