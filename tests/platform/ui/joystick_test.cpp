/*
 * Drives an on-screen joystick and a touch field with simulated fingers and checks the values that
 * game code reads from them. Controls builds both on one canvas, and each test presses, moves and
 * lifts fingers by id through the builder, then reads the components. The joystick turns a
 * finger's distance from the centre into a held deflection, while the field reports only the
 * movement of the latest frame. A finger belongs to the control it went down on until it lifts,
 * and several tests depend on that, including those that release a control from code or hide it.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TouchField.h"
#include "support/UiBuilder.h"

using platform::GameObject;
using platform::Vec2;
using platform::World;
using testsupport::UiBuilder;
namespace ui = platform::ui;

namespace {

// A joystick whose background spans (100, 100)..(300, 300) on the screen
// (centre (200, 200), radius 100 pixels) drawn at a canvas scale of 2, with a
// knob; and a touch field over the right half of the screen.
struct Controls {
    // The screen is 1000 by 500 pixels and the scale is 2, so boxes are given in a canvas of 500
    // by 250 units. The touch box at x 250 therefore starts at pixel 500.
    explicit Controls(World& world) : b(world, 1000, 500, 2) {
        GameObject* stick = b.Box("Joystick", {50, 50, 100, 100});
        stick->AddComponent<ui::Image>();
        joystick = stick->AddComponent<ui::Joystick>();
        GameObject* knobObject = b.Box("Knob", {25, 25, 50, 50}, stick);
        knobObject->AddComponent<ui::Image>();
        knob = knobObject->GetComponent<ui::RectTransform>();
        // Anchors and pivot at the centre make an anchoredPosition of zero the knob's resting
        // place, so the tests can read its travel directly from that field.
        knob->anchorMin = knob->anchorMax = knob->pivot = Vec2(0.5f);
        knob->anchoredPosition = Vec2(0);
        joystick->handle = knob;
        GameObject* area = b.Box("Touch", {250, 0, 250, 250});
        // The image is fully transparent but still catches touches, so the field works without
        // being seen.
        area->AddComponent<ui::Image>()->color = platform::Color::Clear();
        field = area->AddComponent<ui::TouchField>();
    }
    UiBuilder b;
    ui::Joystick* joystick;
    ui::RectTransform* knob;
    ui::TouchField* field;
};

const Vec2 kCentre{200, 200};

struct AxisCase {
    Vec2 offset;  // pixels from the centre
    float deadZone;
    ui::AxisOptions axes;
    Vec2 expected;
};

TEST(Joystick, NormalisesTheKnobOffsetWithADeadZone) {
    // Deflection is the offset divided by the 100 pixel radius, cut to length 1. For (300, 400)
    // the length is 5, which gives (0.6, 0.8). For (5, 5) the length is about 0.07, below the dead
    // zone of 0.1, so the result is zero. For (5, 80) with Horizontal, y is dropped first and the
    // remaining 0.05 is inside the dead zone.
    const AxisCase cases[] = {
        {{0, 0}, 0.1f, ui::AxisOptions::Both, {0, 0}},
        {{5, 5}, 0.1f, ui::AxisOptions::Both, {0, 0}},        // inside the dead zone
        {{10, 0}, 0.1f, ui::AxisOptions::Both, {0, 0}},       // on its edge
        {{11, 0}, 0.1f, ui::AxisOptions::Both, {0.11f, 0}},   // just outside: the raw value
        {{-50, 0}, 0.1f, ui::AxisOptions::Both, {-0.5f, 0}},
        {{0, 100}, 0.1f, ui::AxisOptions::Both, {0, 1}},
        {{300, 400}, 0.1f, ui::AxisOptions::Both, {0.6f, 0.8f}},  // beyond the rim: unit length
        {{0, -250}, 0, ui::AxisOptions::Both, {0, -1}},
        {{30, 80}, 0, ui::AxisOptions::Horizontal, {0.3f, 0}},
        {{30, 80}, 0, ui::AxisOptions::Vertical, {0, 0.8f}},
        {{5, 80}, 0.1f, ui::AxisOptions::Horizontal, {0, 0}},  // the dead zone applies to what is left
    };
    for (const AxisCase& c : cases) {
        // A new World for each row keeps a finger still held in one row from affecting the next.
        World world;
        Controls s(world);
        s.joystick->deadZone = c.deadZone;
        s.joystick->axisOptions = c.axes;
        s.joystick->handleRange = 0.5f;
        // The finger goes down on the centre and only then moves, because some offsets lie outside
        // the joystick, where a press would not take hold of it.
        s.b.Down(0, kCentre);
        s.b.MoveTo(0, kCentre + c.offset);
        const std::string where = "offset (" + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y) + ")";
        EXPECT_TRUE(s.joystick->pressed) << where;
        EXPECT_NEAR(s.joystick->Horizontal(), c.expected.x, 1e-4) << where;
        EXPECT_NEAR(s.joystick->Vertical(), c.expected.y, 1e-4) << where;
        EXPECT_EQ(s.joystick->Direction(), s.joystick->input) << where;
        // The knob follows in canvas units: radius 50, travelling half of it.
        EXPECT_NEAR(s.knob->anchoredPosition.x, c.expected.x * 25, 1e-3) << where;
        EXPECT_NEAR(s.knob->anchoredPosition.y, c.expected.y * 25, 1e-3) << where;
    }
}

TEST(Joystick, FollowsTheFingerAndCentresWhenLifted) {
    World world;
    Controls s(world);
    s.b.Down(0, kCentre);
    s.b.MoveTo(0, kCentre + Vec2(0, 60));
    EXPECT_NEAR(s.joystick->Vertical(), 0.6f, 1e-4);
    // Dragging out of the joystick keeps steering: the finger still holds it.
    s.b.MoveTo(0, {900, 200});
    // The offset is 700 pixels, seven times the radius, so the value is cut to 1. The point also
    // lies over the touch field, yet the joystick keeps the finger.
    EXPECT_NEAR(s.joystick->Horizontal(), 1, 1e-4);
    s.b.Up(0, {900, 200});
    EXPECT_FALSE(s.joystick->pressed);
    EXPECT_EQ(s.joystick->input, Vec2(0));
    EXPECT_EQ(s.knob->anchoredPosition, Vec2(0));
}

TEST(Joystick, ReleasedFromCodeIgnoresTheFingerUntilItLifts) {
    World world;
    Controls s(world);
    s.b.Down(0, kCentre + Vec2(50, 0));
    // What a manager does when it takes the controls away.
    s.joystick->pressed = false;
    s.joystick->input = Vec2(0);
    s.knob->anchoredPosition = Vec2(0);
    // The finger is still down, so this move would give 0.8 if the joystick took it up again.
    s.b.MoveTo(0, kCentre + Vec2(80, 0));
    EXPECT_FALSE(s.joystick->pressed);
    EXPECT_EQ(s.joystick->input, Vec2(0));
    s.b.Up(0, kCentre + Vec2(80, 0));
    s.b.Down(0, kCentre + Vec2(0, 40));
    // The new press steers at once from where it lands, 40 of 100 pixels up, without any move.
    EXPECT_NEAR(s.joystick->Vertical(), 0.4f, 1e-4);
}

TEST(Joystick, HidingItReleasesIt) {
    World world;
    Controls s(world);
    s.b.Down(0, kCentre + Vec2(50, 0));
    s.joystick->gameObject().SetActive(false);
    // Checked with no Step in between: deactivating the object itself must clear the state.
    EXPECT_FALSE(s.joystick->pressed);
    EXPECT_EQ(s.joystick->input, Vec2(0));
    s.b.MoveTo(0, kCentre + Vec2(90, 0));
    s.joystick->gameObject().SetActive(true);
    s.b.Step();
    // The finger is still down, now 90 pixels from the centre, but showing the joystick again must
    // not resume the old hold.
    EXPECT_EQ(s.joystick->input, Vec2(0));
}

TEST(TouchField, DragIsTheMovementOfEachFrameAndResetsWithoutOne) {
    World world;
    Controls s(world);
    const Vec2 start{700, 200};
    s.b.Down(1, start);
    EXPECT_TRUE(s.field->Pressed);
    EXPECT_EQ(s.field->TouchDist, Vec2(0));
    struct Frame {
        Vec2 move;  // pushed before the frame; zero: the finger rests
        Vec2 expected;
    };
    const Frame frames[] = {{{10, 0}, {10, 0}}, {{5, 3}, {5, 3}}, {{0, 0}, {0, 0}}, {{-2, -7}, {-2, -7}}};
    Vec2 at = start, total(0);
    for (const Frame& f : frames) {
        at += f.move;
        // A resting finger sends no event, so the Step must clear TouchDist by itself; otherwise
        // the third row would still read (5, 3).
        if (f.move != Vec2(0)) s.b.input->PushTouch(1, platform::input::TouchPhase::Moved, at);
        s.b.Step();
        EXPECT_EQ(s.field->TouchDist, f.expected);
        total += s.field->TouchDist;
    }
    // The moves sum to (13, -4). Whole numbers this small are exact in floats, so plain equality
    // holds.
    EXPECT_EQ(total, at - start);
    // Several moves before one frame add up to that frame's drag.
    s.b.input->PushTouch(1, platform::input::TouchPhase::Moved, at + Vec2(4, 0));
    // Positions are absolute, so the frame's drag runs from at to this last point, giving (9, 1)
    // and not the sum of both offsets.
    s.b.input->PushTouch(1, platform::input::TouchPhase::Moved, at + Vec2(9, 1));
    s.b.Step();
    EXPECT_EQ(s.field->TouchDist, Vec2(9, 1));
    s.b.Up(1, at + Vec2(9, 1));
    EXPECT_FALSE(s.field->Pressed);
    EXPECT_EQ(s.field->TouchDist, Vec2(0));
    s.b.Step();
    EXPECT_EQ(s.field->TouchDist, Vec2(0));
}

TEST(TouchField, ReleasedFromCodeStopsTurningAtOnce) {
    World world;
    Controls s(world);
    s.b.Down(1, {700, 200});
    s.b.MoveTo(1, {720, 200});
    s.field->Pressed = false;
    s.field->TouchDist = Vec2(0);
    // A further 40 pixels by the same held finger must turn nothing after the release from code.
    s.b.MoveTo(1, {760, 200});
    EXPECT_EQ(s.field->TouchDist, Vec2(0));
    EXPECT_FALSE(s.field->Pressed);
    s.b.Up(1, {760, 200});
    s.b.Down(1, {700, 200});
    s.b.MoveTo(1, {703, 200});
    // Movement is measured from the new press at 700; counting from the old position at 760 would
    // give -57.
    EXPECT_EQ(s.field->TouchDist, Vec2(3, 0));
}

TEST(OnScreenControls, TwoFingersSteerAndTurnTogether) {
    World world;
    Controls s(world);
    auto& input = *s.b.input;
    using platform::input::TouchPhase;
    input.PushTouch(0, TouchPhase::Began, kCentre);
    input.PushTouch(1, TouchPhase::Began, {700, 100});
    s.b.Step();
    input.PushTouch(0, TouchPhase::Moved, kCentre + Vec2(0, 70));
    input.PushTouch(1, TouchPhase::Moved, {730, 90});
    s.b.Step();
    EXPECT_NEAR(s.joystick->Vertical(), 0.7f, 1e-4);
    EXPECT_EQ(s.field->TouchDist, Vec2(30, -10));
    // A second finger on the held joystick neither steals nor moves it.
    input.PushTouch(2, TouchPhase::Began, kCentre + Vec2(-90, 0));
    s.b.Step();
    EXPECT_NEAR(s.joystick->Vertical(), 0.7f, 1e-4);
    // Finger 1 did not move in this frame, so its drag falls back to zero while its hold
    // continues.
    EXPECT_EQ(s.field->TouchDist, Vec2(0));
    input.PushTouch(0, TouchPhase::Ended, kCentre + Vec2(0, 70));
    s.b.Step();
    // Lifting the finger that holds the joystick releases it, even though finger 2 is still down
    // on it.
    EXPECT_FALSE(s.joystick->pressed);
    EXPECT_TRUE(s.field->Pressed);
}

TEST(OnScreenControls, AnOverlayThatBlocksTouchesKeepsThemFromTheControls) {
    World world;
    Controls s(world);
    // In canvas units this covers the whole screen, and being created last it lies above both
    // controls.
    ui::Image* fade = s.b.ImageBox("Fade", {0, 0, 500, 250});
    fade->color = platform::Color::Clear();
    auto* group = fade->gameObject().AddComponent<ui::CanvasGroup>();
    s.b.Down(0, kCentre);
    EXPECT_FALSE(s.joystick->pressed);
    // Lifts before the group changes, so that the next Down is a new touch that can choose a new
    // target.
    s.b.Up(0, kCentre);
    group->blocksRaycasts = false;
    s.b.Down(0, kCentre + Vec2(20, 0));
    EXPECT_TRUE(s.joystick->pressed);
}

}  // namespace
