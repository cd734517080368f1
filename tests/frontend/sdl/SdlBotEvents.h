#pragma once
// The autoplay bot's keys and fingers as SDL events on a test window, so a
// bot's play goes through SDL's queue and the window's input mapping exactly
// as a player's would. Fingers become the left mouse button (one at a time; a
// second one at once becomes a touch). With the gamepad the walking keys
// become the left stick, the camera finger the right stick, and taps on the
// pick and drop buttons the A and B buttons. As a phone the camera finger is
// the mouse and every other finger a touch.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/UiAdapters.h"
#include "frontend/sdl/Window.h"
#include "platform/scene/World.h"

namespace frontend::sdl {

// The frame step the bot-driven window tests run at: 30 frames a second, what
// the game aims for on two cores. Each frame is drawn in software, so a
// play-through at 60 would cost twice the drawing for the same play.
inline constexpr float kSdlBotStep = 1.0f / 30;

inline SDL_Scancode ScancodeOf(platform::input::Key key) {
    using platform::input::Key;
    switch (key) {
        case Key::W: return SDL_SCANCODE_W;
        case Key::A: return SDL_SCANCODE_A;
        case Key::S: return SDL_SCANCODE_S;
        case Key::D: return SDL_SCANCODE_D;
        case Key::Space: return SDL_SCANCODE_SPACE;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

enum class Device { KeyboardMouse, Gamepad, Phone };

class SdlEvents final : public frontend::AutoplayInput {
    using Key = platform::input::Key;
    using TouchPhase = platform::input::TouchPhase;
    using Vec2 = platform::Vec2;

public:
    // `step` is the frame step the bot plays at (it sizes the mouse's look moves).
    SdlEvents(platform::World& world, Window& window, Device device, float step = kSdlBotStep)
        : world_(world), window_(window), device_(device), gamepad_(device == Device::Gamepad),
          step_(step) {}

    void PushKey(Key key, bool down) override {
        if (gamepad_) {
            keys_[key] = down;
            const float x = float(keys_[Key::D]) - float(keys_[Key::A]);
            const float y = float(keys_[Key::S]) - float(keys_[Key::W]);  // SDL's y points down
            Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
            Axis(SDL_CONTROLLER_AXIS_LEFTY, y);
            ++padEvents;
            return;
        }
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_.handle());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = ScancodeOf(key);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        Push(e);
        if (down) held_.insert(key);
        else held_.erase(key);
        ++keyEvents;
    }

    void PushTouch(int finger, TouchPhase phase, const Vec2& at) override {
        if (gamepad_ && finger == kBotLookFinger) return LookWithStick(phase, at);
        if (gamepad_ && finger == kBotTapFinger && phase == TouchPhase::Began) {
            // The pick and drop buttons are the pad's A and B.
            for (auto [role, button] : {std::pair{ButtonRole::Pick, SDL_CONTROLLER_BUTTON_A},
                                        std::pair{ButtonRole::Drop, SDL_CONTROLLER_BUTTON_B}}) {
                const auto centre = NamedButtonCentre(world_, role);
                if (centre && glm::length(*centre - at) < 2) {
                    ++(button == SDL_CONTROLLER_BUTTON_A ? aPresses : bPresses);
                    PadButton(button, true);
                    padButtonUp_ = button;
                    ++padEvents;
                    return;
                }
            }
        }
        if (gamepad_ && finger == kBotTapFinger && padButtonUp_ != SDL_CONTROLLER_BUTTON_INVALID) {
            PadButton(padButtonUp_, false);
            padButtonUp_ = SDL_CONTROLLER_BUTTON_INVALID;
            return;
        }
        const bool mouse = device_ == Device::Phone
                               ? finger == kBotLookFinger
                               : mouseFinger_ == finger || (mouseFinger_ < 0 && phase == TouchPhase::Began);
        if (mouse) {
            if (phase == TouchPhase::Moved && finger == kBotLookFinger && mapper_ && mapper_->capturing())
                LookMotion(at);
            else
                Motion(at);
            if (phase == TouchPhase::Moved) ++mouseDrags;
            if (phase == TouchPhase::Began) {
                mouseFinger_ = finger;
                MouseButton(true, at);
            } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
                mouseFinger_ = -1;
                MouseButton(false, at);
            }
            ++mouseEvents;
            return;
        }
        SDL_Event e{};
        e.type = phase == TouchPhase::Began   ? SDL_FINGERDOWN
                 : phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = at.x / float(window_.drawableWidth());
        e.tfinger.y = 1 - at.y / float(window_.drawableHeight());
        e.tfinger.pressure = 1;
        Push(e);
        ++touchEvents;
    }

    void ReleaseAll() override {
        // A new scene: the player lets go of everything.
        for (Key k : std::set<Key>(held_)) PushKey(k, false);
        if (mouseFinger_ >= 0) PushTouch(mouseFinger_, TouchPhase::Ended, mouse_);
        if (gamepad_) {
            keys_.clear();
            for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                              SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
                Axis(axis, 0);
            looking_ = false;
        }
    }

    // Once per frame after the bot: the right stick for this frame's camera turn.
    void EndFrame(GameSession& session) {
        mapper_ = &session.mapper();
        if (!gamepad_) return;
        Vec2 stick{0, 0};
        if (looking_) {
            // The mapper turns a stick held past its dead zone into a drag of
            // (length - dead zone) / (1 - dead zone) x speed x the reference step, so
            // this is the stick that gives the bot's drag; just past the dead
            // zone keeps the finger on the field without moving it.
            const LookSettings& look = session.mapper().look;
            const float perFrame = look.stickSpeed * look.sensitivity * look.referenceStep;
            const float wanted = glm::length(lookDrag_);
            const float share = std::min(1.0f, wanted / perFrame);
            const Vec2 dir = wanted > 1e-4f ? lookDrag_ / wanted : Vec2(1, 0);
            stick = dir * (look.stickDeadZone + 0.001f + share * (1 - look.stickDeadZone - 0.001f));
        }
        lookDrag_ = {0, 0};
        if (glm::length(stick) > 0.25f) ++stickTurns;
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, stick.x);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, -stick.y);
    }

    int keyEvents = 0, mouseEvents = 0, mouseDrags = 0, touchEvents = 0, padEvents = 0;
    int aPresses = 0, bPresses = 0, stickTurns = 0;

private:
    // The bot's finger numbers (bot/PlayerBot.h).
    static constexpr int kBotLookFinger = 1;
    static constexpr int kBotTapFinger = 2;

    void Push(SDL_Event& e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Vec2 ToWindow(const Vec2& p) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_.handle(), &ww, &wh);
        return {p.x * float(ww) / float(window_.drawableWidth()),
                (float(window_.drawableHeight()) - p.y) * float(wh) / float(window_.drawableHeight())};
    }
    void Motion(const Vec2& at) {
        const Vec2 w = ToWindow(at);
        const int x = int(std::lround(w.x)), y = int(std::lround(w.y));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_.handle());
        e.motion.state = mouseFinger_ >= 0 ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - mouseX_;
        e.motion.yrel = y - mouseY_;
        mouseX_ = x;
        mouseY_ = y;
        mouse_ = at;
        Push(e);
    }
    // A look drag with the pointer captured: the window counts only the
    // mouse's movement, scaled by the reference step over the frame's step
    // and by the sensitivity, so the hand moves the mouse by the drag the bot
    // wants divided by those. Whole pixels only: the rest is carried to the
    // next move, as a hand would make it up.
    void LookMotion(const Vec2& at) {
        const LookSettings& look = mapper_->look;
        const Vec2 scaled = (at - mouse_) * (step_ / (look.referenceStep * look.sensitivity));
        mouse_ = at;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_.handle(), &ww, &wh);
        lookCarry_ += Vec2(scaled.x * float(ww) / float(window_.drawableWidth()),
                           -scaled.y * float(wh) / float(window_.drawableHeight()));
        const int dx = int(std::lround(lookCarry_.x)), dy = int(std::lround(lookCarry_.y));
        lookCarry_ -= Vec2(float(dx), float(dy));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_.handle());
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = mouseX_;  // captured: the pointer stays where the look began
        e.motion.y = mouseY_;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Push(e);
    }
    void MouseButton(bool down, const Vec2& at) {
        const Vec2 w = ToWindow(at);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_.handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(std::lround(w.x));
        e.button.y = int(std::lround(w.y));
        Push(e);
    }
    void Axis(SDL_GameControllerAxis axis, float v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 0;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        Push(e);
    }
    void PadButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 0;
        e.cbutton.button = Uint8(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    // The bot drags a finger; the pad can only hold the stick over. Down and
    // up start and end the turn; each move adds to this frame's drag.
    void LookWithStick(TouchPhase phase, const Vec2& at) {
        if (phase == TouchPhase::Began) {
            looking_ = true;
            lookLast_ = at;
        } else if (phase == TouchPhase::Moved && looking_) {
            lookDrag_ += at - lookLast_;
            lookLast_ = at;
        } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            looking_ = false;
        }
        ++padEvents;
    }

    platform::World& world_;
    Window& window_;
    Device device_;
    bool gamepad_;
    float step_;
    const InputMapper* mapper_ = nullptr;  // the session's, known from the first frame
    Vec2 lookCarry_{0, 0};                 // window pixels of look not yet moved
    std::set<Key> held_;
    std::map<Key, bool> keys_;
    int mouseFinger_ = -1;
    Vec2 mouse_{0, 0};
    int mouseX_ = 0, mouseY_ = 0;
    bool looking_ = false;
    Vec2 lookLast_{0, 0}, lookDrag_{0, 0};
    SDL_GameControllerButton padButtonUp_ = SDL_CONTROLLER_BUTTON_INVALID;
};

// One window frame after the bot's tick, as the game's own loop runs it: the
// pad's stick for the frame, the window's events, the step and the picture.
// False when the window was closed.
inline bool PlayFrame(GameSession& session, SdlEvents& events, float step = kSdlBotStep) {
    events.EndFrame(session);
    if (!session.PollEvents()) return false;
    session.Frame(step);
    session.Present();
    return true;
}

}  // namespace frontend::sdl
#endif
