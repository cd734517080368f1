#pragma once
// SDL events to the game's input, as pure functions of the events and a
// little state, so tests feed SDL_Event structs without a window:
//   keyboard → keys (WASD and arrows feed the movement axes, space jumps,
//              Esc pauses or resumes);
//   mouse → pointer position and buttons; with --platform android the left
//           button is finger 0 and the right button finger 1, as on a phone;
//   right mouse drag (desktop), a left drag that starts on the touch field
//           and the gamepad's right stick → a drag on the touch field, scaled
//           by the look sensitivity, optionally inverted. The controller turns
//           by drag x touch speed x frame time, so the mouse's movement is
//           scaled by the reference step over the frame's step (the same turn
//           for the same movement at any frame rate) and the stick gives the
//           same drag every frame (the same turn per second). The pointer is
//           captured while a look lasts;
//   touch screen → fingers 10 and up;
//   gamepad → left stick axes, A pick (or jump when there is nothing to
//             pick), B drop, Start pause.
// Positions go out in pixels from the bottom-left corner.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "frontend/headless/Replay.h"

namespace platform {
class World;
}

namespace frontend::sdl {

struct LookSettings {
    float sensitivity = 1;     // multiplies look drags (right mouse, right stick)
    bool invertPitch = false;  // up on the stick or mouse looks down
    float stickSpeed = 900;    // pixels of drag per second at full stick, at the reference step
    float stickDeadZone = 0.2f;
    // The frame step at which a mouse pixel is one pixel of drag: the
    // controller's touch speed x this is the turn per pixel (a third of a
    // degree on a desktop).
    float referenceStep = 1.0f / 60;
};

// The look settings kept in the player's store: "frontend.lookSensitivity"
// (percent, default 100) and "frontend.invertPitch" (0 or 1).
LookSettings LoadLookSettings(platform::World& world);

// Front-end actions that are not game input.
enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot, FocusLost, FocusGained, Resized };

class InputMapper {
public:
    static constexpr int kMouseFinger = 0;      // android: the left button
    static constexpr int kSecondMouseFinger = 1; // android: the right button
    static constexpr int kLookFinger = 8;       // right-mouse and stick look drags
    static constexpr int kButtonFinger = 9;     // gamepad taps on on-screen buttons
    static constexpr int kFirstScreenFinger = 10;

    bool android = false;
    LookSettings look;

    // Window points → drawable pixels (high-DPI), and the drawable height for
    // the flip to a bottom-left origin.
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // A window point in pixels from the bottom-left of the drawable.
    platform::Vec2 PixelsOf(int x, int y) const { return ToPixels(float(x), float(y)); }

    // Appends the game input for one event; returns what the window should do.
    WindowAction Handle(const SDL_Event& event, std::vector<InputCommand>& out);

    // Once per frame before the step: this frame's look drag (the mouse's
    // movement since the last frame, or the stick's). `gameStep` is the game
    // time the coming step will advance (0 while paused: the mouse's movement
    // is dropped, as the camera could not turn by it). `lookCentre` is where
    // look drags start (the touch field's centre), in pixels from the
    // bottom-left.
    void Tick(float gameStep, const platform::Vec2& lookCentre, std::vector<InputCommand>& out);

    // A left press at `p` landed on the touch field (the session knows the
    // interface): it looks from there instead of pressing.
    void StartMouseLook(const platform::Vec2& p, std::vector<InputCommand>& out);
    // Whether the game takes looks now (a touch field is shown and game time
    // runs). When it stops, a look ends and the pointer is let go at the next
    // Tick: menus and panels get a free pointer.
    void SetLookAllowed(bool allowed) { lookAllowed_ = allowed; }
    // Whether the pointer should be captured (hidden and held in the window).
    bool capturing() const { return mouseLook_; }
    bool looking() const { return lookActive_; }

    // Gamepad A and B went down since the last ClearPresses (the session finds
    // the buttons they press; A jumps when no pick button is shown).
    bool pickPressed() const { return pickPressed_; }
    bool dropPressed() const { return dropPressed_; }
    void ClearPresses() { pickPressed_ = dropPressed_ = false; }

    const platform::input::GamepadState& gamepad() const { return pad_; }
    // The mouse as of the last event (the game's input sees it next frame).
    platform::Vec2 mousePosition() const { return mouse_; }

private:
    platform::Vec2 ToPixels(float x, float y) const;
    void StartLook(const platform::Vec2& centre, std::vector<InputCommand>& out);
    void MoveLook(const platform::Vec2& delta, std::vector<InputCommand>& out);
    void EndLook(std::vector<InputCommand>& out);

    int windowW_ = 1280, windowH_ = 720, drawW_ = 1280, drawH_ = 720;
    platform::Vec2 mouse_{0, 0};
    bool leftHeld_ = false, rightHeld_ = false;
    // Look drag by the right mouse button or the right stick.
    bool lookActive_ = false;
    bool mouseLook_ = false;
    bool lookAllowed_ = true;
    int lookButton_ = -1;             // the mouse button holding the look
    platform::Vec2 mouseLookDelta_{0, 0};  // window pixels moved since the last Tick
    platform::Vec2 lookPos_{0, 0};
    platform::Vec2 lastLookCentre_{640, 360};
    std::map<std::int64_t, int> fingers_;  // SDL finger id → our finger id
    platform::input::GamepadState pad_;
    std::int32_t padId_ = -1;
    bool pickPressed_ = false, dropPressed_ = false;
};

platform::input::Key KeyFromScancode(SDL_Scancode code);

}  // namespace frontend::sdl
