// The interface helpers: safe-area fitting, the pulses and the blink on game
// time, and switching a group of buttons.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "support/UiBuilder.h"
#include "ui/ButtonAnimate.h"
#include "ui/ButtonAnimateOnce.h"
#include "ui/ButtonInteractions.h"
#include "ui/ImageFade.h"
#include "ui/UISafeArea.h"

namespace {

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

// 1/64 s: frames add up to whole passes exactly, so a pass's end is on a frame.
constexpr float kUiHelpersFrame = 1.0f / 64;

// Turns seconds into a whole number of frames, rounding to the nearest: 0.25 s is 16 steps of 1/64
// s, and 0.375 s is 24. Durations that are multiples of 1/64 s therefore land exactly on a frame,
// which is what lets the tests below compare end values with EXPECT_EQ.
void UiHelpersAdvance(platform::World& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kUiHelpersFrame + 0.5); ++i) world.Step(kUiHelpersFrame);
}

// ---- safe area -------------------------------------------------------------------------

struct SafeCase {
    const char* what;
    int width, height;
    // In pixels, as x, y, width and height, with y counted up from the bottom of the screen. The
    // expected anchors are fractions of the screen size.
    Rect safe;
    Vec2 anchorMin, anchorMax;
    // GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
    // text; without it the struct would be printed as raw bytes.
    friend void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.what; }
};

class SafeAreaFit : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeAreaFit, AnchorsThePanelToTheSafePartOfTheScreen) {
    const SafeCase c = GetParam();
    platform::World world;
    platform::InstallFacilities(world);
    testsupport::UiBuilder ui(world, c.width, c.height);
    world.app.safeArea = c.safe;
    platform::GameObject* panel = ui.Box("Panel", {0, 0, 10, 10});
    // The component is added while the panel is inactive so that its canvas is in place before
    // activation. No frame is stepped before the checks, so the fit has to happen within
    // SetActive(true).
    panel->SetActive(false);
    auto* fit = panel->AddComponent<UISafeArea>();
    fit->canvas = ui.canvas;
    panel->SetActive(true);
    auto* rt = panel->GetComponent<platform::ui::RectTransform>();
    EXPECT_NEAR(rt->anchorMin.x, c.anchorMin.x, 1e-6);
    EXPECT_NEAR(rt->anchorMin.y, c.anchorMin.y, 1e-6);
    EXPECT_NEAR(rt->anchorMax.x, c.anchorMax.x, 1e-6);
    EXPECT_NEAR(rt->anchorMax.y, c.anchorMax.y, 1e-6);
    // The test never assigns panelSafeArea, so this shows that the component finds its own
    // object's RectTransform.
    EXPECT_EQ(fit->panelSafeArea.get(), rt);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The low anchor is the near edge over the screen size and the high one is the far edge over it.
// For the portrait notch the top is (102 + 2106) / 2340. For the spilling case x runs from -50 to
// 1050 and is cut to 0..1000, while y runs from 20 to 620 and is cut to 20..500, giving 0.04 to 1.
// A rectangle with a NaN or with no area falls back to the full screen.
INSTANTIATE_TEST_SUITE_P(
    Ui, SafeAreaFit,
    ::testing::Values(
        SafeCase{"no cut-outs", 1920, 1080, {0, 0, 1920, 1080}, {0, 0}, {1, 1}},
        // A notch at the top and a home bar at the bottom of a portrait phone.
        SafeCase{"portrait notch",
                 1080,
                 2340,
                 {0, 102, 1080, 2106},
                 {0, 102.0f / 2340},
                 {1, 2208.0f / 2340}},
        // The same phone on its side: the notch on the left, rounded corners on the right.
        SafeCase{"landscape notch",
                 2340,
                 1080,
                 {102, 63, 2106, 1017},
                 {102.0f / 2340, 63.0f / 1080},
                 {2208.0f / 2340, 1}},
        // A front end's safe area that spills off the screen is cut to it.
        SafeCase{"spilling", 1000, 500, {-50, 20, 1100, 600}, {0, 0.04f}, {1, 1}},
        SafeCase{"not a number", 1000, 500, {kNaN, 0, 100, 100}, {0, 0}, {1, 1}},
        SafeCase{"empty", 1000, 500, {10, 10, 0, 0}, {0, 0}, {1, 1}}));

TEST(SafeArea, RefitsOnlyWhenTheOrientationOrTheSafeAreaChanges) {
    platform::World world;
    platform::InstallFacilities(world);
    testsupport::UiBuilder ui(world, 1080, 2340);
    world.app.safeArea = {0, 0, 1080, 2250};  // a notch on top
    platform::GameObject* panel = ui.Box("Panel", {0, 0, 10, 10});
    // The panel is already active here, so adding the component fits it at once, without a frame
    // and without a canvas being assigned.
    auto* fit = panel->AddComponent<UISafeArea>();
    auto* rt = panel->GetComponent<platform::ui::RectTransform>();
    EXPECT_LT(rt->anchorMax.y, 1.0f) << "the top ends below the notch";
    EXPECT_NEAR(rt->anchorMax.y, 2250.0f / 2340, 1e-6);

    // Nothing changes: what someone else set stays.
    rt->anchorMin = {0.3f, 0.3f};
    ui.Step();
    // The value 0.3 matches no fit of this screen, so any needless refit would overwrite it and
    // show up here.
    EXPECT_EQ(rt->anchorMin, Vec2(0.3f, 0.3f));

    // Turned to landscape: fitted again by the end of the next frame.
    world.app.screenWidth = 2340;
    // Width, height and safe area all change before the step, so the component never sees a
    // half-turned screen.
    world.app.screenHeight = 1080;
    world.app.safeArea = {90, 0, 2160, 1080};
    ui.Step();
    EXPECT_NEAR(rt->anchorMin.x, 90.0f / 2340, 1e-6);
    EXPECT_NEAR(rt->anchorMax.x, 2250.0f / 2340, 1e-6);
    EXPECT_EQ(rt->anchorMin.y, 0.0f);
    EXPECT_EQ(rt->anchorMax.y, 1.0f);
    EXPECT_EQ(fit->currentOrientation, platform::ui::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(fit->currentSafeArea, (Rect{90, 0, 2160, 1080}));

    // A new safe area in the same orientation (a bar appears).
    world.app.safeArea = {90, 120, 2160, 960};
    ui.Step();
    // Only the safe area differs this time, so the orientation alone cannot be what triggers a
    // refit. The bottom becomes 120 / 1080, and the top stays at (120 + 960) / 1080 = 1.
    EXPECT_NEAR(rt->anchorMin.y, 120.0f / 1080, 1e-6);

    // Disabled it follows nothing; enabled again it reads everything anew.
    fit->SetEnabled(false);
    world.app.safeArea = {0, 0, 2340, 1080};
    ui.Step();
    EXPECT_NEAR(rt->anchorMin.y, 120.0f / 1080, 1e-6);
    fit->SetEnabled(true);
    // Checked without a step: enabling must itself read the safe area that changed while the
    // component was off.
    EXPECT_EQ(rt->anchorMin, Vec2(0, 0));
    EXPECT_EQ(rt->anchorMax, Vec2(1, 1));

    // A screen of no size leaves the last fit alone.
    world.app.screenWidth = 0;
    world.app.screenHeight = 0;
    ui.Step();
    // Dividing by a zero width or height would put infinity or NaN into the anchors, and that
    // would spread through the layout.
    EXPECT_TRUE(std::isfinite(rt->anchorMin.x) && std::isfinite(rt->anchorMax.y));
}

// ---- pulses and blinks -----------------------------------------------------------------

struct Pulse {
    platform::World world;
    platform::GameObject* element = nullptr;
    // The element is left inactive so that each test can add its component and set the fields
    // before SetActive(true) starts the animation. The builder is only needed here; the world
    // keeps the element after it is gone.
    Pulse() {
        platform::InstallFacilities(world);
        testsupport::UiBuilder ui(world);
        element = ui.Box("Play", {100, 100, 200, 80});
        element->SetActive(false);
    }
    Vec3 scale() const { return element->transform().localScale(); }
};

TEST(ButtonPulse, RunsOutAndBackForEverOnGameTime) {
    Pulse p;
    auto* pulse = p.element->AddComponent<ButtonAnimate>();
    pulse->scale = {1.2f, 1.4f};
    pulse->duration = 0.5f;
    pulse->animEase = platform::tween::Ease::Linear;
    p.element->SetActive(true);
    p.world.Step(kUiHelpersFrame);  // starts; the first frame does not move it
    EXPECT_EQ(p.scale(), Vec3(1, 1, 1));
    UiHelpersAdvance(p.world, 0.25);
    // Halfway through a linear 0.5 s pass: 1 + 0.2 * 0.5 = 1.1 across and 1 + 0.4 * 0.5 = 1.2 up.
    EXPECT_NEAR(p.scale().x, 1.1f, 1e-5);
    EXPECT_NEAR(p.scale().y, 1.2f, 1e-5);
    UiHelpersAdvance(p.world, 0.25);
    // The target has only x and y, so z runs to 0 on the way out and returns to 1 on the way back.
    EXPECT_EQ(p.scale(), Vec3(1.2f, 1.4f, 0)) << "out";
    UiHelpersAdvance(p.world, 0.5);
    EXPECT_EQ(p.scale(), Vec3(1, 1, 1)) << "and back";
    // Out and back takes 1 s, so 100 s is a whole number of rounds and ends on the starting scale.
    UiHelpersAdvance(p.world, 100);
    EXPECT_EQ(p.scale(), Vec3(1, 1, 1)) << "still going after 101 s";
    UiHelpersAdvance(p.world, 0.5);
    EXPECT_EQ(p.scale(), Vec3(1.2f, 1.4f, 0));

    // A paused game holds it; hiding the element neither stops nor restarts it.
    p.world.time.timeScale = 0;
    UiHelpersAdvance(p.world, 3);
    EXPECT_EQ(p.scale(), Vec3(1.2f, 1.4f, 0));
    p.world.time.timeScale = 1;
    p.element->SetActive(false);
    // The 0.25 s hidden and the 0.25 s shown together make the full 0.5 s pass back to 1. Had
    // hiding paused the pulse, it would be only halfway back.
    UiHelpersAdvance(p.world, 0.25);
    p.element->SetActive(true);
    UiHelpersAdvance(p.world, 0.25);
    EXPECT_EQ(p.scale(), Vec3(1, 1, 1));
    EXPECT_EQ(platform::tween::Tween::Kill(p.world, p.element->transform()), 1)
        << "one animation, however often it was shown";
}

TEST(ButtonPulse, TheOnceVersionPulsesTenTimesInTenSecondsAndRestsWhereItBegan) {
    Pulse p;
    // Starting from 0.9 instead of 1 tells a return to the element's own scale apart from a reset
    // to full size.
    p.element->transform().SetLocalScale({0.9f, 0.9f, 1});
    auto* pulse = p.element->AddComponent<ButtonAnimateOnce>();
    pulse->scale = {1.1f, 1.1f};
    pulse->duration = 0.5f;
    pulse->animEase = platform::tween::Ease::InOutSine;
    p.element->SetActive(true);
    p.world.Step(kUiHelpersFrame);
    // Ten pulses are twenty passes of 0.5 s. After 9.5 s nineteen are done, an odd number, so the
    // scale is at its outer end.
    UiHelpersAdvance(p.world, 9.5);
    EXPECT_EQ(p.scale(), Vec3(1.1f, 1.1f, 0)) << "the tenth pulse is at its widest";
    EXPECT_TRUE(platform::tween::Tween::IsTweening(p.world, p.element->transform()));
    UiHelpersAdvance(p.world, 0.5);
    EXPECT_EQ(p.scale(), Vec3(0.9f, 0.9f, 1)) << "back at the start after 10 s";
    // The end of the tween is checked one frame after its last pass, not on the frame that
    // completes it.
    p.world.Step(kUiHelpersFrame);
    EXPECT_FALSE(platform::tween::Tween::IsTweening(p.world, p.element->transform()));
    UiHelpersAdvance(p.world, 2);
    EXPECT_EQ(p.scale(), Vec3(0.9f, 0.9f, 1));
}

TEST(ImageBlink, FadesToClearAndBackForEverAndEndsWithTheImage) {
    Pulse p;
    auto* image = p.element->AddComponent<platform::ui::Image>();
    image->color = {1, 0.5f, 0, 0.8f};
    auto* blink = p.element->AddComponent<ImageFade>();
    blink->loadImg = image;
    blink->duration = 0.75f;
    blink->animEase = platform::tween::Ease::Linear;
    p.element->SetActive(true);
    p.world.Step(kUiHelpersFrame);
    UiHelpersAdvance(p.world, 0.375);
    // Half of the 0.75 s pass takes the opacity from 0.8 to 0.4; the fade starts from the image's
    // own alpha, not from 1.
    EXPECT_NEAR(image->color.a, 0.4f, 1e-5);
    EXPECT_EQ(image->color.r, 1.0f) << "only the opacity blinks";
    UiHelpersAdvance(p.world, 0.375);
    EXPECT_EQ(image->color.a, 0.0f);
    UiHelpersAdvance(p.world, 0.75);
    EXPECT_EQ(image->color.a, 0.8f);
    // A round trip is 1.5 s, so 30 s is twenty of them and ends at the starting opacity.
    UiHelpersAdvance(p.world, 30);
    EXPECT_EQ(image->color.a, 0.8f);
    p.world.time.timeScale = 0;
    UiHelpersAdvance(p.world, 0.375);
    EXPECT_EQ(image->color.a, 0.8f) << "game time";
    p.world.time.timeScale = 1;

    // The key is made while the image exists, so the tween can still be looked up after the
    // element is destroyed, when the image pointer must no longer be used.
    const platform::tween::TweenKey key(*image);
    EXPECT_TRUE(platform::tween::Tween::IsTweening(p.world, key));
    p.world.Destroy(p.element);
    UiHelpersAdvance(p.world, 1);
    EXPECT_FALSE(platform::tween::Tween::IsTweening(p.world, key));
}

// loadImg stays unset. There is no expectation: the test passes if starting and stepping for a
// second does not crash.
TEST(ImageBlink, WithoutAnImageNothingRuns) {
    Pulse p;
    p.element->AddComponent<ImageFade>();
    p.element->SetActive(true);
    UiHelpersAdvance(p.world, 1);
}

// ---- a group of buttons ----------------------------------------------------------------

TEST(ButtonGroup, GreysOutAndRestoresEveryButtonOfTheGroup) {
    platform::World world;
    platform::InstallFacilities(world);
    testsupport::UiBuilder ui(world);
    int clicks = 0;
    auto* group = world.CreateObject("Bar")->AddComponent<ButtonInteractions>();
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x = 100, 250 and 400 and are 100 wide, so the taps at x = 150 and x =
        // 450 below hit the first and the third.
        auto* b = ui.ButtonBox("Object" + std::to_string(i), {100.0f + 150 * i, 100, 100, 100});
        b->onClick.AddListener(*b, [&] { ++clicks; });
        group->interactionButtons.push_back(b);
    }
    group->interactionButtons.push_back(nullptr);  // an empty slot in the scene
    auto* outside = ui.ButtonBox("Other", {700, 100, 100, 100});

    group->InteractionFalse();
    // Stops at three because slot 3 holds the null pointer, which both group calls have to skip.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(group->interactionButtons[i]->interactable) << i;
    EXPECT_TRUE(outside->interactable);
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 0) << "a greyed-out button ignores the finger";

    group->InteractionTrue();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(group->interactionButtons[i]->interactable) << i;
    ui.Tap({150, 150});
    ui.Tap({450, 150});
    EXPECT_EQ(clicks, 2);

    // A group with no buttons must accept both calls and do nothing.
    ButtonInteractions* empty = world.CreateObject("Empty")->AddComponent<ButtonInteractions>();
    empty->InteractionFalse();
    empty->InteractionTrue();
}

}  // namespace
