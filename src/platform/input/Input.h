#pragma once
// The player's input for the current frame: keyboard, mouse, touches and one
// gamepad. A front end (or a script) pushes events as they arrive; FrameBegin
// latches them, so every component sees the same state for the whole frame.
// When one batch holds both the press and the release of the same key, button
// or finger, the release is held back to the next frame (and everything pushed
// after it with it), so a quick tap is never lost and order is kept.
//
// Screen positions are pixels with the origin at the bottom-left corner.
//
// Axes "Horizontal" (A/D, Left/Right arrows, left stick x) and "Vertical"
// (S/W, Down/Up arrows, left stick y):
//   GetAxisRaw: -1, 0 or 1 from the keys, else the stick's value past its dead zone;
//   GetAxis:    the keys' value moves towards the pressed direction at
//               `sensitivity` units per second and back to 0 at `gravity` units
//               per second (real time); with `snap`, pressing the opposite
//               direction first jumps to 0. A stick pushed further than the
//               smoothed key value wins.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Math.h"
#include "platform/scene/Subsystem.h"

namespace platform::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

struct GamepadState {
    bool connected = false;
    Vec2 leftStick{0, 0};   // -1..1, +y up
    Vec2 rightStick{0, 0};
    float leftTrigger = 0;  // 0..1
    float rightTrigger = 0;
    std::bitset<kGamepadButtonCount> buttons;
    void Set(GamepadButton b, bool down) { buttons.set(static_cast<std::size_t>(b), down); }
};

struct AxisSettings {
    float sensitivity = 3;      // units per second towards a pressed direction
    float gravity = 3;          // units per second back to rest
    bool snap = true;           // the opposite direction starts from 0
    float stickDeadZone = 0.19f;
};

class Input : public Subsystem {
public:
    // ---- fed by a front end or a script, between frames ---------------------
    void PushKey(Key key, bool down);
    void PushMousePosition(const Vec2& position);
    void PushMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
    void PushMouseWheel(const Vec2& delta);
    // Began, Moved, Ended or Canceled; finger ids are 0 or more. A move of an
    // unknown finger begins it; an end of an unknown finger is ignored.
    void PushTouch(int fingerId, TouchPhase phase, const Vec2& position);
    void SetGamepad(const GamepadState& state);
    // Everything held goes up next frame (the window lost focus).
    void ReleaseAll();

    // ---- read by the game ---------------------------------------------------
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;  // went down this frame
    bool GetKeyUp(Key key) const;    // went up this frame
    bool anyKey() const;
    bool anyKeyDown() const;

    // "Horizontal" or "Vertical"; any other name logs one error and reads 0.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    AxisSettings axisSettings;

    Vec2 mousePosition() const { return mouse_; }
    // Whether a mouse has ever reported; touch-only devices have none.
    bool mousePresent() const { return mousePresent_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mouseScrollDelta() const { return wheel_; }

    // Touches in the order their fingers went down. A touch that ended is
    // listed (phase Ended) for the one frame it ended in.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // An index out of range gives a touch with finger id -1, phase Canceled.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    const GamepadState& gamepad() const { return pad_; }
    bool GetGamepadButton(GamepadButton b) const;
    bool GetGamepadButtonDown(GamepadButton b) const;
    bool GetGamepadButtonUp(GamepadButton b) const;

    void FrameBegin(World& world) override;

    // Latches the pending events now with `dt` real seconds of smoothing (what
    // FrameBegin does; for tools and tests that have no World).
    void Latch(float dt);

private:
    enum class Kind { Key, MousePos, MouseButton, Wheel, Touch, Gamepad, ReleaseAll };
    struct Event {
        explicit Event(Kind k, int c = 0, bool d = false) : kind(k), code(c), down(d) {}
        Kind kind;
        int code = 0;  // key, button or finger id
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pos{0, 0};
        GamepadState pad;
    };
    static constexpr int kMouseButtons = 3;

    void StartFrame();
    bool Apply(const Event& e);  // false: conflicts with a change already made this frame
    void SmoothAxes(float dt);
    float KeyAxis(int axis) const;    // -1, 0 or 1 from the held keys
    float StickAxis(int axis) const;  // the left stick past its dead zone
    int AxisIndex(std::string_view name) const;
    Touch* FindTouch(int fingerId);

    std::vector<Event> pending_;

    std::bitset<kKeyCount> held_, down_, up_, changed_;
    Vec2 mouse_{0, 0};
    bool mousePresent_ = false;
    bool mouseHeld_[kMouseButtons] = {}, mouseDown_[kMouseButtons] = {}, mouseUp_[kMouseButtons] = {};
    bool mouseChanged_ = false;
    Vec2 wheel_{0, 0};
    std::vector<Touch> touches_;
    std::vector<Vec2> touchStart_;  // each touch's position at the start of the frame
    std::vector<bool> touchChanged_;
    GamepadState pad_, padPrev_;
    float axes_[2] = {0, 0};  // smoothed Horizontal, Vertical
    mutable bool warnedAxis_ = false;
};

}  // namespace platform::input
