/*
 * Translates SDL events into game input commands appended to the caller's vector, and reports
 * window matters such as quitting or resizing as a return value. Handle runs per event and either
 * emits commands at once or stores state: the pad's sticks, captured mouse movement, pick and drop
 * presses. Tick then runs once a frame and turns the stored look state into one synthetic finger
 * that begins, moves and ends. Mouse and stick share that finger, so at most one look is active at
 * a time. SetWindowSize has to follow the real window, because positions are scaled and flipped by
 * those sizes.
 */
#include "frontend/sdl/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend::sdl {

using platform::Vec2;
using platform::input::GamepadButton;
using platform::input::Key;
using platform::input::TouchPhase;

// The stored percentage is clamped to 5..1000 before the division, so sensitivity stays within
// 0.05..10 and a stored 0 cannot freeze the look; 250 gives 2.5. Any non-zero invert value counts
// as true. The stick fields and the reference step keep their defaults.
LookSettings LoadLookSettings(platform::World& world) {
    LookSettings s;
    const int percent = world.store().GetInt("frontend.lookSensitivity", 100);
    s.sensitivity = std::clamp(percent, 5, 1000) / 100.0f;
    s.invertPitch = world.store().GetInt("frontend.invertPitch", 0) != 0;
    return s;
}

// Maps by physical key position, not by the character the layout prints. The three range checks
// add an offset to the first key of the run, so Key must keep A to Z, Alpha1 to Alpha9 and F1 to
// F12 contiguous and in order. Keys without a mapping give Key::None, which Handle drops.
Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL numbers the 0 key after 9, so it cannot join the 1 to 9 range above.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return Key::None;
    }
}

// Sizes are raised to at least 1 because ToPixels divides by the window size, which may be
// reported as zero.
void InputMapper::SetWindowSize(int ww, int wh, int dw, int dh) {
    windowW_ = std::max(1, ww);
    windowH_ = std::max(1, wh);
    drawW_ = std::max(1, dw);
    drawH_ = std::max(1, dh);
}

// Scales first, then flips y, since SDL measures from the top. With a 1280x720 window and a
// 2560x1440 drawable, the point (100, 50) becomes (200, 1340).
Vec2 InputMapper::ToPixels(float x, float y) const {
    const float sx = float(drawW_) / float(windowW_), sy = float(drawH_) / float(windowH_);
    return {x * sx, float(drawH_) - y * sy};
}

// Expects no look to be active: callers check lookActive_ or end the old look first, so the finger
// never begins twice without ending.
void InputMapper::StartLook(const Vec2& centre, std::vector<InputCommand>& out) {
    lookActive_ = true;
    lookPos_ = centre;
    out.push_back(InputCommand::Finger(kLookFinger, TouchPhase::Began, lookPos_));
}

// Expects drawable pixels with y up. The position accumulates without being clamped to the window,
// so a long turn can run past its edge.
void InputMapper::MoveLook(const Vec2& delta, std::vector<InputCommand>& out) {
    if (!lookActive_) return;
    Vec2 d = delta * look.sensitivity;
    if (look.invertPitch) d.y = -d.y;
    // A resting mouse sends no Moved command.
    if (d.x == 0 && d.y == 0) return;
    lookPos_ += d;
    out.push_back(InputCommand::Finger(kLookFinger, TouchPhase::Moved, lookPos_));
}

// Can be called at any time, and Tick does so on each frame with a resting stick. The mouse state
// is reset even without an active look, but Ended goes out only when a Began came before it.
void InputMapper::EndLook(std::vector<InputCommand>& out) {
    mouseLook_ = false;
    lookButton_ = -1;
    mouseLookDelta_ = {0, 0};
    if (!lookActive_) return;
    lookActive_ = false;
    out.push_back(InputCommand::Finger(kLookFinger, TouchPhase::Ended, lookPos_));
}

void InputMapper::StartMouseLook(const Vec2& p, std::vector<InputCommand>& out) {
    // A stick look may be running on the same finger, so it is ended before the new one begins.
    if (lookActive_) EndLook(out);
    mouse_ = p;
    mouseLook_ = true;
    // Remembers the left button as the holder, so its release ends the look in Handle.
    lookButton_ = 0;
    StartLook(p, out);
}

WindowAction InputMapper::Handle(const SDL_Event& e, std::vector<InputCommand>& out) {
    switch (e.type) {
        case SDL_QUIT: return WindowAction::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys held while the window goes away would stay down for ever.
                    out.push_back(InputCommand::Simple(InputCommand::Kind::ReleaseAll));
                    // The drags are forgotten without Ended commands of their own; ReleaseAll is
                    // the only command sent. A screen finger still down is no longer in the map,
                    // so its later motion is ignored until it touches again.
                    leftHeld_ = rightHeld_ = false;
                    lookActive_ = mouseLook_ = false;
                    lookButton_ = -1;
                    mouseLookDelta_ = {0, 0};
                    fingers_.clear();
                    return WindowAction::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowAction::FocusGained;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return WindowAction::Resized;
                default: return WindowAction::None;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is dropped, so holding a key sends one press.
            if (down && e.key.repeat) return WindowAction::None;
            // These two presses are taken by the window before the key mapping and do not reach
            // the game as keys.
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) return WindowAction::ToggleFullscreen;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F12) return WindowAction::Screenshot;
            const Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k == Key::None) return WindowAction::None;
            out.push_back(InputCommand::KeyEvent(k, down));
            if (down && k == Key::Escape) out.push_back(InputCommand::Simple(InputCommand::Kind::TogglePause));
            return WindowAction::None;
        }
        case SDL_MOUSEMOTION: {
            // SDL also invents mouse events from touches. The finger cases below handle those
            // touches, so accepting both would count each one twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return WindowAction::None;
            const Vec2 p = ToPixels(float(e.motion.x), float(e.motion.y));
            if (android) {
                mouse_ = p;
                if (leftHeld_) out.push_back(InputCommand::Finger(kMouseFinger, TouchPhase::Moved, p));
                if (rightHeld_) out.push_back(InputCommand::Finger(kSecondMouseFinger, TouchPhase::Moved, p));
                return WindowAction::None;
            }
            if (mouseLook_) {
                // The pointer is captured: it stays where the look began and
                // only its movement counts, added up until the frame's Tick.
                const float sx = float(drawW_) / float(windowW_), sy = float(drawH_) / float(windowH_);
                // Relative motion is in window points with y down, so it is scaled and negated
                // like a position but without the height offset. On a drawable twice the window's
                // size, a motion of (3, 4) adds (6, -8).
                mouseLookDelta_ += Vec2(float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy);
                return WindowAction::None;
            }
            mouse_ = p;
            out.push_back(InputCommand::Mouse(p));
            return WindowAction::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return WindowAction::None;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // During a captured look the event's own position is ignored and the point where the
            // look began is kept.
            const Vec2 p = mouseLook_ ? mouse_ : ToPixels(float(e.button.x), float(e.button.y));
            mouse_ = p;
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) return WindowAction::None;
            if (android) {
                if (button == 2) return WindowAction::None;
                bool& held = button == 0 ? leftHeld_ : rightHeld_;
                // Drops a release whose press is no longer held, such as one arriving after a
                // focus loss cleared the flags, so a finger does not end without having begun.
                if (held == down) return WindowAction::None;
                held = down;
                out.push_back(InputCommand::Finger(button == 0 ? kMouseFinger : kSecondMouseFinger,
                                                   down ? TouchPhase::Began : TouchPhase::Ended, p));
                return WindowAction::None;
            }
            if (mouseLook_ && button == lookButton_ && !down) {
                // The game never saw the left press that began this look.
                const bool left = button == 0;
                EndLook(out);
                if (left) return WindowAction::None;
                // The right press was sent as a button before its look began, so its release has
                // to follow or the button would stay down.
                out.push_back(InputCommand::Button(button, down));
                return WindowAction::None;
            }
            // No pointer position is sent during a look, so pressing another button does not move
            // the game's pointer.
            if (!mouseLook_) out.push_back(InputCommand::Mouse(p));
            out.push_back(InputCommand::Button(button, down));
            // A right press is still an ordinary button press; it starts a look only when looks
            // are allowed and the stick is not already holding one.
            if (button == 1 && down && !lookActive_ && lookAllowed_) {
                mouseLook_ = true;
                lookButton_ = 1;
                // The drag starts at the centre given to the latest Tick, not at the pointer,
                // because Handle is not told where the touch field is.
                StartLook(lastLookCentre_, out);
            }
            return WindowAction::None;
        }
        case SDL_MOUSEWHEEL:
            // Wheel steps are not positions, so they skip ToPixels and go out as SDL gives them.
            out.push_back({InputCommand::Kind::Wheel, Key::None, false, 0, TouchPhase::Began,
                           Vec2(float(e.wheel.x), float(e.wheel.y)), {}});
            return WindowAction::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 p{e.tfinger.x * float(drawW_), float(drawH_) - e.tfinger.y * float(drawH_)};
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Finds the lowest free id from kFirstScreenFinger up. With 10 and 12 in use, 10
                // is found taken, 11 is free, and the break leaves the loop before the increment
                // can skip it.
                int id = kFirstScreenFinger;
                for (bool taken = true; taken; ++id) {
                    taken = false;
                    for (const auto& [sdl, ours] : fingers_) taken |= ours == id;
                    if (!taken) break;
                }
                fingers_[e.tfinger.fingerId] = id;
                out.push_back(InputCommand::Finger(id, TouchPhase::Began, p));
            } else if (it != fingers_.end()) {
                const bool up = e.type == SDL_FINGERUP;
                out.push_back(InputCommand::Finger(it->second, up ? TouchPhase::Ended : TouchPhase::Moved, p));
                if (up) fingers_.erase(it);
            }
            return WindowAction::None;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Only one pad is used at a time; others are ignored while it is connected.
            if (padId_ >= 0) return WindowAction::None;
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // On this event SDL passes a device index, but later events carry the instance id,
                // so the instance id is what is kept for comparison.
                padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                pad_ = {};
                pad_.connected = true;
                out.push_back(InputCommand::Pad(pad_));
            }
            return WindowAction::None;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != padId_) return WindowAction::None;
            padId_ = -1;
            pad_ = {};
            // Sending the blank state lets go of whatever the pad held when it was unplugged.
            // EndLook then closes a running look, whether stick or mouse.
            out.push_back(InputCommand::Pad(pad_));
            EndLook(out);
            return WindowAction::None;
        case SDL_CONTROLLERAXISMOTION: {
            // Until a pad has been opened, events from any controller are accepted.
            if (padId_ >= 0 && e.caxis.which != padId_) return WindowAction::None;
            // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
            const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad_.leftStick.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad_.leftStick.y = -v; break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX: pad_.rightStick.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad_.rightStick.y = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad_.leftTrigger = std::max(0.0f, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad_.rightTrigger = std::max(0.0f, v); break;
                default: return WindowAction::None;
            }
            pad_.connected = true;
            out.push_back(InputCommand::Pad(pad_));
            return WindowAction::None;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (padId_ >= 0 && e.cbutton.which != padId_) return WindowAction::None;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Controller buttons outside this table match nothing in the loop and send no command.
            static const std::pair<int, GamepadButton> kButtons[] = {
                {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
                {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
                {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
                {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
                {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
                {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
                {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
                {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
                {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
                {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
                {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
            };
            for (const auto& [sdl, ours] : kButtons) {
                if (sdl != e.cbutton.button) continue;
                pad_.Set(ours, down);
                pad_.connected = true;
                out.push_back(InputCommand::Pad(pad_));
                if (ours == GamepadButton::South) {
                    // A picks up, or jumps when there is nothing to pick: the
                    // session decides, as only it sees the buttons on screen.
                    if (down) pickPressed_ = true;
                } else if (ours == GamepadButton::East && down) {
                    dropPressed_ = true;
                } else if (ours == GamepadButton::Start && down) {
                    out.push_back(InputCommand::Simple(InputCommand::Kind::TogglePause));
                }
            }
            return WindowAction::None;
        }
        default: return WindowAction::None;
    }
}

// Picks one of three paths: looks forbidden, mouse look, or stick. The centre is stored before any
// early return, so a right press between frames has a current starting point.
void InputMapper::Tick(float gameStep, const Vec2& lookCentre, std::vector<InputCommand>& out) {
    lastLookCentre_ = lookCentre;
    if (!lookAllowed_) {
        EndLook(out);
        return;
    }
    if (mouseLook_) {
        // With a reference step of 1/60, 10 pixels of movement become 20 of drag at a step of
        // 1/120 and 5 at 1/30, before sensitivity. The check also avoids dividing by zero while
        // paused.
        if (gameStep > 0) MoveLook(mouseLookDelta_ * (look.referenceStep / gameStep), out);
        // Cleared even when nothing was sent, so movement made during a pause does not turn the
        // view on resuming.
        mouseLookDelta_ = {0, 0};
        return;
    }
    Vec2 stick = pad_.rightStick;
    const float len = glm::length(stick);
    if (len <= look.stickDeadZone) {
        EndLook(out);
        return;
    }
    // Rescale past the dead zone so the turn starts gently.
    stick *= (std::min(len, 1.0f) - look.stickDeadZone) / (1 - look.stickDeadZone) / len;
    if (!lookActive_) StartLook(lookCentre, out);
    // At the defaults a full stick gives 900 / 60 = 15 pixels a frame before sensitivity, whatever
    // the frame's step.
    MoveLook(stick * look.stickSpeed * look.referenceStep, out);
}

}  // namespace frontend::sdl
