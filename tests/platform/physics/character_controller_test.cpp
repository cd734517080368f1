/*
 * Drives a capsule mover through small rooms built in code and checks where it ends up, which
 * collision flags a move returns, and what grounding and velocity it reports. Each test makes a
 * fresh room with its own world, so nothing carries over between tests. Within a room the fall
 * speed persists from one walk to the next. A walk repeats a horizontal move, a gravity move and a
 * world step, while some tests call the mover directly to look at a single move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/app/Log.h"

using namespace physicstest;
using platform::CharacterController;
using platform::CollisionFlags;
using platform::World;

namespace {

// Gap the mover may leave to a surface. It lifts the standing centre to 1.08, and wall tests
// accept a stop up to this much, plus 0.02, short of contact.
constexpr float kSkin = 0.08f;
constexpr float kStandY = 1 + kSkin;  // capsule of height 2 standing on y = 0

// A floor with a capsule mover standing on it at the origin.
struct CharacterControllerRoom {
    World world;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    float vy = 0;

    CharacterControllerRoom() {
        Box(world, "Floor", {0, -0.5f, 0}, {60, 1, 60});
        player = world.CreateObject("Player");
        // Queries and ignore rules further down pick the player out by this layer number.
        player->layer = 3;
        player->transform().SetPosition({0, kStandY, 0});
        cc = player->AddComponent<CharacterController>();
        Frames(world, 1);
    }

    // A block rising from the floor, its near face at z = nearZ.
    GameObject* Block(const char* name, float nearZ, float height, float depth = 2) {
        // Half the height and half the depth turn the near face and floor contact into a box
        // centre: nearZ 2, height 0.2 and depth 4 give a centre at y = 0.1, z = 4.
        return Box(world, name, {0, height / 2, nearZ + depth / 2}, {6, height, depth});
    }

    // A slab whose top rises from the floor at z = 3 at `degrees`.
    GameObject* Slope(float degrees) {
        const float t = glm::radians(degrees);
        // Starting at the foot edge, the centre lies 5 units up the incline, half its length, and
        // 0.5 units below the surface, half its thickness. At 30 degrees that gives y = 2.5 -
        // 0.433 = 2.067 and z = 3 + 0.25 + 4.330 = 7.580.
        GameObject* o =
            Box(world, "Slope",
                {0, 5 * std::sin(t) - 0.5f * std::cos(t), 3 + 0.5f * std::sin(t) + 5 * std::cos(t)},
                {6, 1, 10});
        // The sign matters: a negative turn about X raises the +Z end, which the centre computed
        // above relies on.
        o->transform().SetEulerAngles({-degrees, 0, 0});
        return o;
    }

    // As the player's controller does it: walk, then gravity, once a frame.
    void Walk(Vec3 direction, float speed, int frames, float gravity = -9.81f) {
        for (int i = 0; i < frames; ++i) {
            const float dt = kFrame;
            cc->Move(direction * speed * dt);
            // While grounded the fall speed is held near -2, so it does not build up over a long
            // walk, yet each frame still presses the capsule down and keeps ground contact. An
            // upward speed would be left alone.
            if (cc->isGrounded() && vy < 0) vy = -2;
            vy += gravity * dt;
            cc->Move({0, vy * dt, 0});
            world.Step(kFrame);
        }
    }

    Vec3 Position() const { return player->transform().position(); }
};

TEST(CharacterMover, FallsLandsAndReportsGrounded) {
    CharacterControllerRoom r;
    r.player->transform().SetPosition({0, 4, 0});
    r.Walk({0, 0, 0}, 0, 1);
    EXPECT_FALSE(r.cc->isGrounded());
    EXPECT_LT(r.cc->velocity().y, 0);
    // Falling from 4 to 1.08 takes about 0.77 s, so 60 frames of 0.02 s leave time to land and
    // settle.
    r.Walk({0, 0, 0}, 0, 60);
    EXPECT_TRUE(r.cc->isGrounded());
    EXPECT_NEAR(r.Position().y, kStandY, 0.01f);
    EXPECT_TRUE(platform::Has(r.cc->Move({0, -0.05f, 0}), CollisionFlags::Below));
    EXPECT_NEAR(r.Position().y, kStandY, 0.01f);
}

TEST(CharacterMover, SlidesAlongAWall) {
    CharacterControllerRoom r;
    Box(r.world, "Wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
    const Vec3 diagonal = glm::normalize(Vec3(1, 0, 1));
    r.Walk(diagonal, 5, 100);
    // The capsule's radius is 0.5, so its centre can come no nearer to the face at x = 2 than 1.5.
    EXPECT_LE(r.Position().x, 1.5f);
    EXPECT_GT(r.Position().x, 1.5f - kSkin - 0.02f);
    EXPECT_GT(r.Position().z, 0.9f * 10 * 0.7071f);  // the part along the wall is kept
    EXPECT_NEAR(r.Position().y, kStandY, 0.01f);
    EXPECT_TRUE(r.cc->isGrounded());
    EXPECT_TRUE(platform::Has(r.cc->Move(diagonal * 0.1f), CollisionFlags::Sides));
}

TEST(CharacterMover, WalksUpGentleSlopesAndStopsAtSteepOnes) {
    {
        CharacterControllerRoom r;
        r.Slope(30);
        r.Walk({0, 0, 1}, 5, 100);  // to z = 10
        const float ground = (r.Position().z - 3) * std::tan(glm::radians(30.0f));
        EXPECT_GT(r.Position().z, 9);
        // The round foot touches the incline off to the side, so its sphere centre is 0.5 / cos
        // 30° = 0.577 above the surface directly below. Adding 0.5 up to the capsule's centre
        // gives about 1.077; the tolerance takes in the skin.
        EXPECT_NEAR(r.Position().y, ground + 1 + 0.5f / std::cos(glm::radians(30.0f)) - 0.5f,
                    0.15f);
        EXPECT_TRUE(r.cc->isGrounded());
    }
    {
        CharacterControllerRoom r;
        r.Slope(60);
        r.Walk({0, 0, 1}, 5, 100);
        EXPECT_LT(r.Position().z, 3.0f);
        EXPECT_LT(r.Position().y, kStandY + 0.35f);  // at most its foot, never up the face
        // Pushing on for another second shows that the capsule does not creep up the face little
        // by little.
        r.Walk({0, 0, 1}, 5, 50);
        EXPECT_LT(r.Position().y, kStandY + 0.35f);
        EXPECT_LT(r.Position().z, 3.0f);
    }
}

TEST(CharacterMover, ClimbsLowStepsButNotHighOnes) {
    struct Case {
        float height;
        bool climbs;
    };
    // The step limit must lie between 0.28 and 0.5. A blocked capsule stops with its centre at z =
    // 1.5, one radius before the face at z = 2.
    for (const Case c :
         {Case{0.2f, true}, Case{0.28f, true}, Case{0.5f, false}, Case{1.0f, false}}) {
        CharacterControllerRoom r;
        r.Block("Step", 2, c.height, 4);
        r.Walk({0, 0, 1}, 3, 60);  // 3.6 units
        if (c.climbs) {
            EXPECT_GT(r.Position().z, 3.4f) << c.height;
            EXPECT_NEAR(r.Position().y, kStandY + c.height, 0.02f) << c.height;
        } else {
            EXPECT_LT(r.Position().z, 1.5f + 0.01f) << c.height;
            EXPECT_NEAR(r.Position().y, kStandY, 0.02f) << c.height;
        }
        EXPECT_TRUE(r.cc->isGrounded()) << c.height;
    }
}

TEST(CharacterMover, NeverPassesThroughWallsAtAnySpeed) {
    for (float distance : {0.3f, 4.0f, 100.0f, 5000.0f}) {
        CharacterControllerRoom r;
        r.Block("ThinWall", 5, 3, 0.05f);
        // One single move covers the whole distance. At 5000 units it spans 100000 times the
        // wall's thickness, so checking overlap at the end point alone would miss the wall.
        const CollisionFlags f = r.cc->Move({0, 0, distance});
        EXPECT_LE(r.Position().z, 4.5f) << distance;
        // Moves of 0.3 and 4 end before the contact position at 4.5, so no side hit is expected
        // from them.
        if (distance > 4) {
            EXPECT_TRUE(platform::Has(f, CollisionFlags::Sides)) << distance;
            EXPECT_GT(r.Position().z, 4.5f - kSkin - 0.02f) << distance;
        }
    }
}

TEST(CharacterMover, PassesThroughTriggersWhichSeeIt) {
    CharacterControllerRoom r;
    std::vector<std::string> log;
    GameObject* zone = Box(r.world, "Zone", {0, 1, 4}, {4, 2, 1}, true);
    zone->AddComponent<Probe>()->log = &log;
    r.Walk({0, 0, 1}, 5, 80);  // 8 units, straight through
    EXPECT_GT(r.Position().z, 7.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST(CharacterMover, SwitchedOffItCanBePlacedAnywhereAndStaysThere) {
    CharacterControllerRoom r;
    std::vector<std::string> log;
    GameObject* zone = Box(r.world, "Zone", {0, 1, 0}, {3, 3, 3}, true);
    zone->AddComponent<Probe>()->log = &log;
    GameObject* wall = Box(r.world, "Wall", {0, 1, 10}, {6, 4, 1}, false, 0);
    r.Walk({0, 0, 0}, 0, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player"}));

    r.cc->SetEnabled(false);
    // The exit event must arrive during the switch itself, as no world step has run since.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(r.cc->Move({0, 0, 5}), CollisionFlags::None);
    EXPECT_NEAR(r.Position().z, 0, 1e-6f);
    EXPECT_FALSE(
        Physics(r.world).Raycast({{0, 1, -5}, {0, 0, 1}}, 20, platform::LayerMask::GetMask({3})));

    // A manager puts the player somewhere else by hand.
    r.player->transform().SetPosition({0, kStandY, -20});
    r.Walk({0, 0, 0}, 0, 2);
    r.cc->SetEnabled(true);
    // The mover must carry on from the new place and not return to where it was switched off.
    r.Walk({0, 0, 0}, 0, 3);
    EXPECT_NEAR(r.Position().z, -20, 1e-4f);
    EXPECT_NEAR(r.Position().y, kStandY, 0.01f);
    // This ray spans z = -25 to -5, so it would miss a shape left behind at the origin.
    EXPECT_TRUE(
        Physics(r.world).Raycast({{0, 1, -25}, {0, 0, 1}}, 20, platform::LayerMask::GetMask({3})));

    // Placed inside the wall while off, it is pushed out on the next move.
    r.cc->SetEnabled(false);
    // The wall ends at z = 10.5, so a centre at 10.6 overlaps it by 0.4.
    r.player->transform().SetPosition({0, kStandY, 10.6f});
    r.cc->SetEnabled(true);
    r.Walk({0, 0, 0}, 0, 3);
    EXPECT_GE(r.Position().z, 10.5f + 0.5f - 0.01f);
    (void)wall;
}

TEST(CharacterMover, VelocityCoversAllMovesOfAFrame) {
    CharacterControllerRoom r;
    r.cc->Move({0.1f, 0, 0});
    r.cc->Move({0, 0, 0.1f});
    EXPECT_NEAR(r.cc->velocity().x, 0.1f / kFrame, 1e-3f);
    EXPECT_NEAR(r.cc->velocity().z, 0.1f / kFrame, 1e-3f);
    // The step closes the frame. Before it, both moves add up, each giving 0.1 / 0.02 = 5 on its
    // axis; after it, the sum starts again and the old x part is gone.
    r.world.Step(kFrame);
    r.cc->Move({0, 0, 0.05f});
    EXPECT_NEAR(r.cc->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(r.cc->velocity().z, 0.05f / kFrame, 1e-3f);
}

TEST(CharacterMover, OwnChildrenAndIgnoredLayersDoNotBlock) {
    CharacterControllerRoom r;
    GameObject* held = Box(r.world, "Held", {0, 1, 0}, {1, 1, 1});
    held->transform().SetParent(&r.player->transform());
    // Set after parenting, so it is relative to the player. The box then spans 0.3 to 1.3 ahead
    // and overlaps the capsule's front, where it would block each step if it counted.
    held->transform().SetLocalPosition({0, 0, 0.8f});
    Box(r.world, "Glass", {0, 1, 3}, {6, 4, 0.5f}, false, 7);
    Physics(r.world).IgnoreLayerCollision(3, 7);
    r.Walk({0, 0, 1}, 5, 60);
    EXPECT_GT(r.Position().z, 5);
}

TEST(CharacterMover, RefusesBrokenMovesAndShapes) {
    CharacterControllerRoom r;
    platform::log::LogCapture capture;
    EXPECT_EQ(r.cc->Move({NAN, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, "non-finite move"));
    EXPECT_TRUE(platform::math::IsFinite(r.Position()));
    r.cc->radius = -1;
    // Run after each change of radius, so that the walk that follows meets the new shape.
    Physics(r.world).SyncTransforms();
    r.Walk({0, 0, 1}, 5, 2);
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error,
                                 "CharacterController on 'Player' has radius -1"));
    EXPECT_NEAR(r.Position().z, 0, 1e-6f);
    r.cc->radius = 0.5f;
    Physics(r.world).SyncTransforms();
    r.Walk({0, 0, 1}, 5, 2);
    // Restoring a valid radius is enough to recover: two frames at speed 5 cover 0.2.
    EXPECT_GT(r.Position().z, 0.1f);
}

}  // namespace
