// The prank baby's body-part colliders riding on its model's bones: a part
// stays on its bone while a reaction moves it, and a part naming a bone the
// model lacks says so once and stays where the scene put it.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"
#include "prank/TeaserBabyPart.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr float kBabyPartsFrame = 1.0f / 60;

// Places the baby at (1, 0, 2) instead of the origin, so a part left at the world origin cannot
// pass for one on its bone. The raw pointers refer to objects made through world and are usable
// only while this struct lives.
struct SittingBaby {
    SittingBaby() {
        platform::InstallFacilities(world);
        baby = world.CreateObject("Baby");
        baby->transform().SetPosition({1, 0, 2});
        animator = baby->AddComponent<platform::animation::Animator>();
        std::string error;
        animator->controller = world.Facility<platform::animation::AnimationSystem>().LoadController(
            world.assetsDir(), "animations/prank_baby.json", error);
        // A gtest ASSERT macro returns from the function, which a constructor does not allow, so a
        // failed load is recorded here and the test carries on.
        EXPECT_TRUE(animator->controller) << error;
        GameObject* model = world.CreateObject("Model", &baby->transform());
        model->transform().SetEulerAngles({0, 180, 0});
        instance = model->AddComponent<platform::render::ModelInstance>();
        instance->model = platform::render::RenderAssets::Of(world).LoadModel("models/baby.glb", error);
        EXPECT_TRUE(instance->model) << error;
    }
    // Hangs the part under the baby, not under the bone, so following the bone is left to
    // TeaserBabyPart. The object is named bone + "Part", as in "TailPart", which the error test
    // searches for.
    TeaserBabyPart* Part(const std::string& bone, const Vec3& offset) {
        GameObject* o = world.CreateObject(bone + "Part", &baby->transform());
        o->tag = "TeaserBaby";
        o->AddComponent<platform::SphereCollider>()->radius = 0.1f;
        auto* part = o->AddComponent<TeaserBabyPart>();
        part->bone = bone;
        part->offset = offset;
        return part;
    }
    // Truncates to whole frames: Run(kBabyPartsFrame) divides to exactly 1 and gives one step,
    // while anything shorter than a frame gives none.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kBabyPartsFrame); ++i) world.Step(kBabyPartsFrame);
    }

    platform::World world;
    GameObject* baby = nullptr;
    platform::animation::Animator* animator = nullptr;
    platform::render::ModelInstance* instance = nullptr;
};

TEST(TeaserBabyPart, StaysOnItsBoneThroughAReaction) {
    SittingBaby s;
    const Vec3 offset{0, 0.085f, 0};
    TeaserBabyPart* head = s.Part("Head", offset);
    s.Run(0.5f);
    platform::Transform* bone = s.instance->FindNode("Head");
    ASSERT_NE(bone, nullptr);
    // Reads both transforms afresh on each call, so it measures the gap in the current frame's
    // pose.
    auto onBone = [&] { return glm::distance(head->transform().position(), bone->TransformPoint(offset)); };
    EXPECT_LT(onBone(), 1e-4f);
    const Vec3 sitting = head->transform().position();
    EXPECT_NEAR(sitting.x, 1, 0.1f);  // over the baby, not at the origin
    EXPECT_NEAR(sitting.z, 2, 0.15f);

    s.animator->SetTrigger("hit");
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        s.Run(kBabyPartsFrame);
        EXPECT_LT(onBone(), 1e-4f) << "frame " << i;
        furthest = std::max(furthest, glm::distance(head->transform().position(), sitting));
    }
    // Without this, a head that never moved would satisfy the distance checks above.
    EXPECT_GT(furthest, 0.03f) << "the hit clip moves the head, and the part with it";
}

TEST(TeaserBabyPart, ABoneTheModelLacksIsReportedOnceAndThePartStays) {
    SittingBaby s;
    // Starts after the baby is built, so errors counted below come from the part and the frames
    // that follow.
    platform::log::LogCapture log;
    TeaserBabyPart* tail = s.Part("Tail", {0, 0, 0});
    tail->transform().SetLocalPosition({0, 0.3f, 0});
    s.Run(0.5f);
    int errors = 0;
    for (const platform::log::Entry& e : log.Entries()) {
        if (e.level != platform::log::Level::Error) continue;
        ++errors;
        EXPECT_NE(e.message.find("TailPart"), std::string::npos) << e.message;
        EXPECT_NE(e.message.find("no node 'Tail'"), std::string::npos) << e.message;
    }
    EXPECT_EQ(errors, 1);
    // Baby at (1, 0, 2) plus the local (0, 0.3, 0) gives (1, 0.3, 2): the part has not been moved.
    EXPECT_LT(glm::distance(tail->transform().position(), Vec3(1, 0.3f, 2)), 1e-5f);
}

}  // namespace
