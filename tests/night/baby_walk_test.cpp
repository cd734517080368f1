// The walking baby (baby fixture, tests/data/night/baby.json): the walk
// blend following the agent, the doors it opens on the way, and the arrival
// handled once.
#include <string>

#include <gtest/gtest.h>

#include "night/BabyWalkController.h"
#include "night/NewModeDoorController.h"
#include "night/NightTaskScene.h"
#include "night/TextController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigConstraint.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"

namespace {

using nighttest::NightTaskScene;
using platform::Vec3;
using platform::log::Level;

constexpr const char* kFixture = "baby.json";

float Move(NightTaskScene& s) { return s.Get<platform::animation::Animator>("Baby").GetFloat("move"); }
float RigWeight(NightTaskScene& s) { return s.Get<platform::animation::Rig>("Baby").weight; }
float AimWeight(NightTaskScene& s) { return s.Get<platform::animation::MultiAimConstraint>("Head").weight; }
int MissionStep(NightTaskScene& s) { return s.Get<TextController>("Texts").nightMissionIndex; }
bool BodyOn(NightTaskScene& s) {
    for (auto* box : s.Object("Baby").GetComponents<platform::BoxCollider>())
        if (!box->isTrigger) return box->enabled();
    return false;
}

TEST(BabyWalk, WalksOpensTheDoorOnTheWayAndArrivesOnce) {
    NightTaskScene s(kFixture);
    platform::log::LogCapture log;
    s.Frames(2);
    auto& baby = s.Get<BabyWalkController>("Baby");
    const int step = MissionStep(s);
    baby.walkBool = true;  // the mission step that sends it
    baby.FollowPos();
    EXPECT_FALSE(BodyOn(s));
    s.Run(0.15);
    EXPECT_FLOAT_EQ(RigWeight(s), 0);

    // Under way at full speed the blend is near 1.
    s.Run(2);
    EXPECT_GT(Move(s), 0.8f);
    EXPECT_LE(Move(s), 1.01f);

    ASSERT_TRUE(s.RunUntil([&] { return baby.once; }, 15));
    EXPECT_EQ(log.Count(Level::Error, "is that run"), 1);
    EXPECT_FALSE(s.Get<platform::navigation::NavMeshAgent>("Baby").enabled());
    EXPECT_FLOAT_EQ(AimWeight(s), 1);
    EXPECT_FLOAT_EQ(RigWeight(s), 1);
    EXPECT_TRUE(BodyOn(s));
    // Turned to the target's facing (-Z).
    EXPECT_NEAR(glm::distance(s.Object("Baby").transform().forward(), Vec3(0, 0, -1)), 0, 1e-3);

    // The door tagged "Door" opened; the untagged one and the plain frame did nothing.
    EXPECT_TRUE(s.Get<NewModeDoorController>("HallDoor").isOpen());
    EXPECT_FALSE(s.Get<NewModeDoorController>("Cupboard").isOpen());
    EXPECT_TRUE(log.Contains(Level::Error, "DoorFrame"));

    // Standing at the target for many frames: still the one arrival, and the blend settles.
    s.Run(3);
    EXPECT_EQ(log.Count(Level::Error, "is that run"), 1);
    EXPECT_EQ(MissionStep(s), step + 1);
    EXPECT_LT(Move(s), 0.05f);
}

TEST(BabyWalk, DoesNotArriveWithoutWalkBoolEvenAtItsTarget) {
    NightTaskScene s(kFixture);
    platform::log::LogCapture log;
    s.Frames(2);
    auto& baby = s.Get<BabyWalkController>("Baby");
    baby.FollowPos();  // walkBool never set
    s.Run(12);
    EXPECT_LT(glm::distance(s.Object("Baby").transform().position(), Vec3(8, 0, 0)), 0.5f);
    EXPECT_FALSE(baby.once);
    EXPECT_EQ(log.Count(Level::Error, "is that run"), 0);
    EXPECT_FLOAT_EQ(AimWeight(s), 0);

    // Set late, the arrival is handled on the next frame.
    baby.walkBool = true;
    s.Frames(1);
    EXPECT_TRUE(baby.once);
    EXPECT_EQ(log.Count(Level::Error, "is that run"), 1);
}

}  // namespace
