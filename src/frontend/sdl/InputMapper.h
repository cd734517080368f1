#pragma once
// SDL events to the game's input, as pure functions of the events and a
// little state, so tests feed SDL_Event structs without a window:
//   keyboard → keys (WASD and arrows feed the movement axes, space jumps,
//              Esc pauses or resumes);
//   mouse → pointer position and buttons; with --platform android the left
//           button is finger 0 and the right button finger 1, as on a phone;
//   right mouse drag (desktop) and the gamepad's right stick → a drag on the
//           touch field, scaled by the look sensitivity, optionally inverted;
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
    float stickSpeed = 900;    // pixels of drag per second at full stick
    float stickDeadZone = 0.2f;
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

    // Appends the game input for one event; returns what the window should do.
    WindowAction Handle(const SDL_Event& event, std::vector<InputCommand>& out);

    // Once per frame before the step: the stick's look drag and the gamepad
    // buttons that press on-screen buttons. `lookCentre` is where look drags
    // start (the touch field's centre), in pixels from the bottom-left.
    void Tick(float dt, const platform::Vec2& lookCentre, std::vector<InputCommand>& out);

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
    platform::Vec2 lookPos_{0, 0};
    platform::Vec2 lastLookCentre_{640, 360};
    std::map<std::int64_t, int> fingers_;  // SDL finger id → our finger id
    platform::input::GamepadState pad_;
    std::int32_t padId_ = -1;
    bool pickPressed_ = false, dropPressed_ = false;
};

platform::input::Key KeyFromScancode(SDL_Scancode code);

}  // namespace frontend::sdl
