// The committed people models against the game's own controller files and
// movement: every clip a controller names is in its model, and the player's
// run cycle moves a planted foot back at the controller's walking speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

TEST(PeopleModels, EveryClipTheControllersNameIsInTheirModel) {
    World world;
    struct Pair {
        const char* controller;
        const char* model;
    };
    for (const Pair& p : {Pair{"animations/player.json", "models/player.glb"},
                          Pair{"animations/baby.json", "models/baby.glb"},
                          Pair{"animations/baby_walk.json", "models/baby.glb"},
                          Pair{"animations/baby_sleeping.json", "models/baby.glb"},
                          Pair{"animations/baby_carried.json", "models/baby.glb"},
                          Pair{"animations/prank_baby.json", "models/baby.glb"}}) {
        SCOPED_TRACE(p.controller);
        std::string error;
        auto controller = world.Facility<animation::AnimationSystem>().LoadController(world.assetsDir(),
                                                                                       p.controller, error);
        ASSERT_TRUE(controller) << error;
        render::ModelPtr model = render::RenderAssets::Of(world).LoadModel(p.model, error);
        ASSERT_TRUE(model) << error;
        for (const auto& layer : controller->layers) {
            for (const auto& bone : layer.bones) EXPECT_GE(model->FindNode(bone), 0) << bone;
            for (const auto& state : layer.states)
                for (const auto& motion : state.motions) {
                    const animation::AnimationClip* clip = model->FindClip(motion.clip);
                    ASSERT_TRUE(clip) << state.name << " plays " << motion.clip;
                    // A looping state's pass is whole cycles of its clip, so it ends
                    // on the pose it began with.
                    if (state.loop && state.motions.size() == 1) {
                        const float cycles = state.duration / clip->length;
                        EXPECT_GE(cycles, 0.99f) << state.name;
                        EXPECT_NEAR(cycles, std::round(cycles), 0.02f) << state.name;
                    }
                }
        }
    }
}

TEST(PeopleModels, PlayerRunCycleKeepsAPlantedFootAtTheWalkingSpeed) {
    World world;
    std::string error;
    render::ModelPtr model = render::RenderAssets::Of(world).LoadModel("models/player.glb", error);
    ASSERT_TRUE(model) << error;
    auto* instance = world.CreateObject("Player")->AddComponent<render::ModelInstance>();
    instance->model = model;
    instance->Build();
    const animation::AnimationClip* walk = model->FindClip("walk");
    ASSERT_TRUE(walk);
    Transform* foot = instance->FindNode("Foot.L");
    ASSERT_TRUE(foot);
    auto footAt = [&](float t) {
        animation::Pose pose;
        pose.Reset(model->RestPose());
        walk->Sample(t, pose);
        for (std::size_t i = 0; i < pose.nodes.size(); ++i) {
            instance->nodes[i]->SetLocalPosition(pose.nodes[i].translation);
            instance->nodes[i]->SetLocalRotation(pose.nodes[i].rotation);
        }
        return foot->position();
    };
    // The foot is planted while it is at its lowest; there it must travel
    // back (-Z, the figure runs towards +Z) as fast as the body moves on.
    constexpr int kSteps = 200;
    float lowest = 1e9f;
    for (int i = 0; i < kSteps; ++i) lowest = std::min(lowest, footAt(walk->length * i / kSteps).y);
    float sum = 0;
    int planted = 0;
    const float dt = walk->length / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        const float t = walk->length * i / kSteps;
        const Vec3 a = footAt(t), b = footAt(t + dt);
        if (a.y > lowest + 0.03f || t + dt > walk->length) continue;
        sum += (b.z - a.z) / dt;
        ++planted;
    }
    ASSERT_GT(planted, 5);
    const float speed = -sum / planted;
    EXPECT_NEAR(speed, 6.0f, 6.0f * 0.2f) << "the prefab's ThirdPersonController.speed is 6";
}

}  // namespace
