// The fade overlay: one second of game time per full fade, touches blocked
// from the moment it is asked to show and released from the moment it hides.
#include <gtest/gtest.h>

#include "core/FadeController.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Steps of 1/8 s add up exactly, so "one second" is exactly eight frames.
constexpr float kFadeStep = 0.125f;

struct Overlay {
    platform::World world;
    platform::GameObject* object = nullptr;
    platform::ui::CanvasGroup* group = nullptr;
    FadeController* fade = nullptr;

    explicit Overlay(float alpha, bool active = true) {
        platform::InstallFacilities(world);
        object = world.CreateObject("Fade");
        group = object->AddComponent<platform::ui::CanvasGroup>();
        group->alpha = alpha;
        fade = object->AddComponent<FadeController>();
        object->SetActive(active);
    }
    int StepsUntil(bool (*done)(const Overlay&), int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFadeStep);
            if (done(*this)) return i;
        }
        return -1;
    }
};

TEST(FadeController, ShowFromDisabledThenHide) {
    Overlay o(0.25f, /*active=*/false);
    o.fade->ShowFade();
    EXPECT_TRUE(o.object->activeSelf());
    // Touches stop at once, before anything is visible.
    EXPECT_TRUE(o.group->blocksRaycasts);
    EXPECT_TRUE(o.group->interactable);
    // 0.25 → 1 takes three quarters of a second.
    EXPECT_EQ(o.StepsUntil([](const Overlay& x) { return !x.fade->fadeIn; }), 6);
    EXPECT_EQ(o.group->alpha, 1.0f);

    o.fade->HideFade();
    EXPECT_FALSE(o.group->blocksRaycasts);
    EXPECT_FALSE(o.group->interactable);
    EXPECT_EQ(o.StepsUntil([](const Overlay& x) { return !x.fade->fadeOut; }), 8);
    EXPECT_EQ(o.group->alpha, 0.0f);
    EXPECT_FALSE(o.object->activeSelf());
}

TEST(FadeController, BothFlagsCancelOut) {
    Overlay o(0.5f);
    o.fade->ShowFade();
    o.fade->HideFade();
    for (int i = 0; i < 20; ++i) {
        o.world.Step(kFadeStep);
        ASSERT_EQ(o.group->alpha, 0.5f) << "frame " << i;
    }
    EXPECT_TRUE(o.fade->fadeIn);
    EXPECT_TRUE(o.fade->fadeOut);
    EXPECT_TRUE(o.object->activeSelf());
}

TEST(FadeController, StandsStillWhileGameTimeIsStopped) {
    Overlay o(0.0f);
    o.fade->ShowFade();
    o.world.Step(kFadeStep);
    o.world.time.timeScale = 0;
    for (int i = 0; i < 50; ++i) o.world.Step(kFadeStep);
    EXPECT_EQ(o.group->alpha, kFadeStep);
    o.world.time.timeScale = 1;
    EXPECT_EQ(o.StepsUntil([](const Overlay& x) { return !x.fade->fadeIn; }), 7);
}

}  // namespace
