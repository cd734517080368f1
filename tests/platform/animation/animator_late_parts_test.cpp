// An animator keeps what it found under it (its model, its rig constraints)
// between frames; a model or constraint that arrives after it started
// playing must still be posed and solved.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigConstraint.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr float kAnimatorLatePartsFrame = 1.0f / 60;

TEST(AnimatorLateParts, AModelAndAConstraintAddedWhilePlayingAreUsed) {
    platform::World world;
    platform::InstallFacilities(world);
    GameObject* baby = world.CreateObject("Baby");
    auto* animator = baby->AddComponent<platform::animation::Animator>();
    std::string error;
    animator->controller = world.Facility<platform::animation::AnimationSystem>().LoadController(
        world.assetsDir(), "animations/prank_baby.json", error);
    ASSERT_TRUE(animator->controller) << error;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kAnimatorLatePartsFrame);
    };
    run(10);  // nothing to pose yet
    ASSERT_EQ(animator->model(), nullptr);

    GameObject* model = world.CreateObject("Model", &baby->transform());
    auto* instance = model->AddComponent<platform::render::ModelInstance>();
    instance->model = platform::render::RenderAssets::Of(world).LoadModel("models/baby.glb", error);
    ASSERT_TRUE(instance->model) << error;
    instance->Build();  // the model came after Awake, which builds a scene's models
    run(10);
    EXPECT_EQ(animator->model(), instance);
    platform::Transform* head = instance->FindNode("Head");
    ASSERT_NE(head, nullptr);

    // A look far to one side, which no clip of the baby makes.
    GameObject* lookAt = world.CreateObject("LookAt");
    const Vec3 target = head->position() + Vec3(5, 0, 0);
    lookAt->transform().SetPosition(target);
    auto aims = [&] {
        return glm::dot(glm::normalize(head->TransformDirection({0, 0, 1})),
                        glm::normalize(target - head->position()));
    };
    EXPECT_LT(aims(), 0.9f);
    auto* aim = world.CreateObject("Aim", &baby->transform())->AddComponent<platform::animation::MultiAimConstraint>();
    aim->constrainedBone = "Head";
    aim->sourceObjects = {{&lookAt->transform(), 1}};
    run(2);
    EXPECT_GT(aims(), 0.999f);

    aim->gameObject().SetActive(false);  // switched off: the clips alone again
    run(2);
    EXPECT_LT(aims(), 0.9f);
}

}  // namespace
