// The room scene from a file: a scripted walk takes the capsule player
// through a trigger zone and up a ramp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace {

using platform::Vec3;

class TestTriggerProbe : public platform::Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(platform::Collider& other) override {
        events.push_back("enter " + other.gameObject().name);
    }
    void OnTriggerExit(platform::Collider& other) override {
        events.push_back("exit " + other.gameObject().name);
    }
};
NL_REGISTER_COMPONENT(TestTriggerProbe) {}

// Walks towards each target in turn on the ground plane, with gravity, the
// way the player's controller moves the mover: walk, then fall, each frame.
class TestWalker : public platform::Component {
public:
    std::vector<Vec3> targets;
    float speed = 4;
    float gravity = -9.81f;
    std::size_t next = 0;
    float vy = 0;

    void Start() override { mover = GetComponent<platform::CharacterController>(); }
    void Update() override {
        const float dt = world().time.deltaTime;
        if (next < targets.size()) {
            Vec3 to = targets[next] - transform().position();
            to.y = 0;
            const float left = glm::length(to);
            if (left < 0.1f)
                ++next;
            else
                mover->Move(to / left * std::min(left, speed * dt));
        }
        if (mover->isGrounded() && vy < 0) vy = -2;
        vy += gravity * dt;
        mover->Move({0, vy * dt, 0});
    }

private:
    platform::CharacterController* mover = nullptr;
};
NL_REGISTER_COMPONENT(TestWalker) {
    t.Field("targets", &TestWalker::targets);
    t.Field("speed", &TestWalker::speed);
    t.Field("gravity", &TestWalker::gravity);
}

TEST(TriggerRoom, ScriptedWalkEntersAndLeavesTheZoneAndClimbsTheRamp) {
    platform::World world;
    platform::InstallFacilities(world);
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/physics/trigger_room.json"));
    platform::GameObject* player = world.Find("Player");
    auto* probe = world.Find("Zone")->GetComponent<TestTriggerProbe>();
    auto* walker = player->GetComponent<TestWalker>();
    ASSERT_NE(probe, nullptr);

    float highest = 0;
    bool leftRoom = false;
    for (int frame = 0; frame < 60 * 12 && walker->next < walker->targets.size(); ++frame) {
        world.Step(1.0f / 60);
        const Vec3 p = player->transform().position();
        highest = std::max(highest, p.y);
        leftRoom = leftRoom || std::abs(p.x) > 9.75f || std::abs(p.z) > 9.75f;
        if (frame == 60) {
            EXPECT_TRUE(probe->events.empty());  // not there yet
            EXPECT_TRUE(player->GetComponent<platform::CharacterController>()->isGrounded());
        }
    }
    EXPECT_EQ(walker->next, walker->targets.size()) << "the walk did not finish";
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_FALSE(leftRoom);
    // At z = 8 the ramp's top is (8 - 4) · tan 20° ≈ 1.46 above the floor.
    EXPECT_GT(highest, 1.46f + 1.0f);
    EXPECT_TRUE(player->GetComponent<platform::CharacterController>()->isGrounded());
}

}  // namespace
