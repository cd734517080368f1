/*
 * Checks how pushed key, touch, mouse and gamepad events become the state a game reads for one
 * frame. The tests queue events with the Push calls or SetGamepad, call Latch with the frame time,
 * and then read the getters, which change only at a Latch. When a key, button or finger changes
 * twice in one batch, the second change waits for the next Latch, so a quick press or tap is not
 * lost. Each test makes its own Input, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Log.h"
#include "platform/input/Input.h"

using platform::Vec2;
using platform::input::GamepadButton;
using platform::input::GamepadState;
using platform::input::Input;
using platform::input::Key;
using platform::input::TouchPhase;

namespace {

// The axis values expected below follow from this step, so changing it means working them out
// again.
constexpr float kInputDt = 0.1f;

TEST(InputAxes, KeysAreSmoothedAndRawAxesAreNot) {
    Input in;
    // The fourth frame would reach 1.2 and is clamped to 1. After the release the axis falls by
    // 0.3 a frame while the raw axis drops to 0 at once. When left is pressed at 0.4, the axis
    // snaps to 0 and then moves to -0.3, where plain smoothing would give 0.1. With both keys held
    // it returns from -0.3 to 0.
    struct Frame {
        bool right, left;
        float axis, raw;
    };
    // sensitivity 3 and gravity 3: 0.3 a frame of 0.1 s.
    const Frame frames[] = {
        {true, false, 0.3f, 1},  {true, false, 0.6f, 1},  {true, false, 0.9f, 1}, {true, false, 1, 1},
        {false, false, 0.7f, 0}, {false, false, 0.4f, 0},
        {false, true, -0.3f, -1},  // snap: the opposite direction starts from 0
        {true, true, 0, 0},        // both held cancel out and fall back at gravity
        {false, false, 0, 0},
    };
    // The last state pushed, so that only changes are sent, as a real key would.
    bool right = false, left = false;
    int i = 0;
    for (const Frame& f : frames) {
        // D and the left arrow come from different key pairs but drive the same axis.
        if (f.right != right) in.PushKey(Key::D, f.right);
        if (f.left != left) in.PushKey(Key::LeftArrow, f.left);
        right = f.right;
        left = f.left;
        in.Latch(kInputDt);
        // The smoothed value is a sum of float steps, so it needs a tolerance, while the raw one
        // is exactly -1, 0 or 1.
        EXPECT_NEAR(in.GetAxis("Horizontal"), f.axis, 1e-5) << "frame " << i;
        EXPECT_EQ(in.GetAxisRaw("Horizontal"), f.raw) << "frame " << i;
        EXPECT_EQ(in.GetAxis("Vertical"), 0) << "frame " << i;
        ++i;
    }
}

TEST(InputAxes, StickPastItsDeadZoneWinsOverWeakerKeys) {
    Input in;
    GamepadState pad;
    pad.connected = true;
    pad.leftStick = {0.1f, 0.05f};  // inside the dead zone
    in.SetGamepad(pad);
    in.Latch(kInputDt);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
    pad.leftStick = {0.5f, -0.8f};
    in.SetGamepad(pad);
    in.PushKey(Key::W, true);
    in.Latch(kInputDt);
    // Past the dead zone the stick value arrives as given, neither smoothed nor rescaled.
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -0.8f);   // the key has only reached 0.3
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 1);    // held keys decide the raw axis
    pad.leftStick = {NAN, 7};  // nonsense from a driver is cleaned up
    in.SetGamepad(pad);
    in.Latch(kInputDt);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0);
    // With W up, a raw 1 can come only from the stick, which shows that its 7 was clamped to 1.
    in.PushKey(Key::W, false);
    in.Latch(kInputDt);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 1);
}

TEST(InputAxes, UnknownAxisReadsZeroAndLogsOnce) {
    Input in;
    platform::log::LogCapture log;
    EXPECT_EQ(in.GetAxis("Mouse X"), 0);
    EXPECT_EQ(in.GetAxisRaw("Jump"), 0);
    // Two different unknown names give one entry between them, and it names the first.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Mouse X"));
}

TEST(InputKeys, APressAndReleaseInOneBatchSpanTwoFrames) {
    Input in;
    in.PushKey(Key::Space, true);
    in.PushKey(Key::Space, false);
    in.PushKey(Key::Escape, true);  // after the release: it waits too, to keep the order
    // This Latch stops at the release of Space, because Space has already changed in this frame.
    // The release and everything queued behind it wait for the next one.
    in.Latch(kInputDt);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    in.Latch(kInputDt);
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    in.PushKey(Key::Escape, true);  // a key repeat changes nothing
    in.Latch(kInputDt);
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.anyKey());
    // The release takes effect at the next Latch and shows as an ordinary key-up, so code waiting
    // for GetKeyUp still sees it.
    in.ReleaseAll();
    in.Latch(kInputDt);
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.anyKey());
    in.PushKey(static_cast<Key>(9999), true);  // out of range: ignored
    in.Latch(kInputDt);
    EXPECT_FALSE(in.anyKeyDown());
}

TEST(InputKeys, NamesRoundTrip) {
    for (int i = 1; i < platform::input::kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        // Reset in each round, so a result left from the previous key cannot pass for this one.
        Key parsed = Key::None;
        ASSERT_TRUE(platform::input::ParseKey(platform::input::KeyName(key), parsed)) << i;
        EXPECT_EQ(parsed, key);
    }
    Key k = Key::None;
    // Names are also accepted in lower case, and a bare digit stands for the key in the number
    // row.
    EXPECT_TRUE(platform::input::ParseKey("space", k));
    EXPECT_EQ(k, Key::Space);
    EXPECT_TRUE(platform::input::ParseKey("1", k));
    EXPECT_EQ(k, Key::Alpha1);
    EXPECT_FALSE(platform::input::ParseKey("Hyper", k));
    EXPECT_FALSE(platform::input::ParseKey("", k));
}

TEST(InputTouches, ATapIsSeenAsBeganThenEndedThenGone) {
    Input in;
    in.PushTouch(4, TouchPhase::Began, {10, 20});
    // Queued in the same batch as the begin, so it is held back one frame.
    in.PushTouch(4, TouchPhase::Ended, {10, 20});
    in.Latch(kInputDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 4);
    in.Latch(kInputDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame and is then dropped.
    in.Latch(kInputDt);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.GetTouch(0).fingerId, -1);  // out of range reads as no finger
}

TEST(InputTouches, PhasesAndDeltasPerFrame) {
    Input in;
    in.PushTouch(0, TouchPhase::Began, {100, 100});
    in.PushTouch(1, TouchPhase::Began, {500, 100});
    in.Latch(kInputDt);
    in.PushTouch(0, TouchPhase::Moved, {110, 100});
    in.PushTouch(0, TouchPhase::Moved, {120, 105});
    in.Latch(kInputDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall in one frame and are added up: from (100, 100) to (120, 105) is (20, 5).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(20, 5));
    // A finger with no event in the frame is still listed, as Stationary.
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Stationary);
    in.PushTouch(1, TouchPhase::Canceled, {500, 100});
    in.Latch(kInputDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
    in.Latch(kInputDt);
    // A canceled touch leaves after one frame, as an ended one does, and finger 0 remains.
    EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputTouches, BadEventsAreIgnoredOrRepaired) {
    Input in;
    in.PushTouch(-3, TouchPhase::Began, {1, 1});       // negative finger
    in.PushTouch(2, TouchPhase::Began, {NAN, 1});      // not finite
    in.PushTouch(5, TouchPhase::Ended, {1, 1});        // never began
    in.Latch(kInputDt);
    EXPECT_EQ(in.touchCount(), 0);
    in.PushTouch(6, TouchPhase::Moved, {3, 3});  // a lost begin: the move begins it
    in.Latch(kInputDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // The finger is already down, so the step from (3, 3) to (4, 3) is reported as a move and not
    // as a second touch.
    in.PushTouch(6, TouchPhase::Began, {4, 3});  // a second begin moves it
    in.Latch(kInputDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
}

TEST(InputMouse, ClicksLandWhereTheyWereMade) {
    Input in;
    EXPECT_FALSE(in.mousePresent());
    in.PushMousePosition({10, 10});
    in.PushMouseButton(0, true);
    // A move queued after the press waits with the release. Otherwise the click would be read at
    // (50, 50) instead of where it was made.
    in.PushMousePosition({50, 50});
    in.PushMouseButton(0, false);
    in.Latch(kInputDt);
    EXPECT_TRUE(in.mousePresent());
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vec2(10, 10));
    in.Latch(kInputDt);
    EXPECT_EQ(in.mousePosition(), Vec2(50, 50));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    // A button number that was never pushed reads as not held.
    EXPECT_FALSE(in.GetMouseButton(7));
}

TEST(InputGamepad, ButtonEdges) {
    Input in;
    GamepadState pad;
    pad.connected = true;
    pad.Set(GamepadButton::South, true);
    in.SetGamepad(pad);
    // SetGamepad takes a whole state, so the release is sent by changing one button and passing
    // the pad again.
    pad.Set(GamepadButton::South, false);
    in.SetGamepad(pad);  // released in the same batch: seen next frame
    in.Latch(kInputDt);
    EXPECT_TRUE(in.GetGamepadButtonDown(GamepadButton::South));
    in.Latch(kInputDt);
    EXPECT_TRUE(in.GetGamepadButtonUp(GamepadButton::South));
    EXPECT_FALSE(in.GetGamepadButton(GamepadButton::South));
}

}  // namespace
