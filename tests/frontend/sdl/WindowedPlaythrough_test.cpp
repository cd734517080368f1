// The first story level played to its completion panel in a real window, from
// the start-up scene through the menu, with nothing but window-system events:
// with the keyboard and mouse; with a gamepad (movement, camera, pick and drop
// on the pad; the menu's and the story book's buttons with the mouse); and as
// a phone (--platform android: fingers on the on-screen joystick and buttons,
// the camera turned by the mouse, which is a finger there).
// The autoplay bot decides what to do; its keys and fingers are turned into
// SDL events here and go through SDL's queue and the window's input mapping,
// exactly as a player's would.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/Replay.h"
#include "frontend/headless/WorldHash.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/UiAdapters.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"
#include "core/GameState.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

using platform::Vec2;
using platform::input::Key;
using platform::input::TouchPhase;

constexpr int kW = 640, kH = 360;
constexpr float kStep = 1.0f / 60;

SDL_Scancode ScancodeOf(Key key) {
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

// The bot's keys and fingers as SDL events on the window. Fingers become the
// left mouse button (one at a time; a second one at once becomes a touch).
// With the gamepad the walking keys become the left stick, the camera finger
// the right stick, and taps on the pick and drop buttons the A and B buttons.
// As a phone the camera finger is the mouse and every other finger a touch.
class SdlEvents final : public frontend::AutoplayInput {
public:
    SdlEvents(platform::World& world, Window& window, Device device)
        : world_(world), window_(window), device_(device), gamepad_(device == Device::Gamepad) {}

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
        if (!gamepad_) return;
        Vec2 stick{0, 0};
        if (looking_) {
            // The mapper turns a stick held past its dead zone into a drag of
            // (length - dead zone) / (1 - dead zone) x speed x frame time, so
            // this is the stick that gives the bot's drag; just past the dead
            // zone keeps the finger on the field without moving it.
            const LookSettings& look = session.mapper().look;
            const float perFrame = look.stickSpeed * look.sensitivity * kStep;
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
    std::set<Key> held_;
    std::map<Key, bool> keys_;
    int mouseFinger_ = -1;
    Vec2 mouse_{0, 0};
    int mouseX_ = 0, mouseY_ = 0;
    bool looking_ = false;
    Vec2 lookLast_{0, 0}, lookDrag_{0, 0};
    SDL_GameControllerButton padButtonUp_ = SDL_CONTROLLER_BUTTON_INVALID;
};

struct Played {
    bool completed = false;
    std::string failure;
    long frames = 0;
    std::string hash;
    int coins = 0, unlocked = 0;
    std::filesystem::path replay;
};

// Start-up scene → menu → level 0 → its completion panel, one window frame a step.
void PlayLevelZero(Device device, Played& out, const std::filesystem::path& dir) {
    RunOptions o;
    o.dataDir = dir;
    o.scene = 0;
    if (device == Device::Phone) o.platform = platform::RuntimePlatform::Android;
    auto world = CreateWindowedWorld(o);
    ASSERT_TRUE(world);
    // What makes the window's replay exact: the ads keep to the frames' clock.
    ASSERT_TRUE(platform::services::Services::Of(*world).clock().manual());
    const int coinsBefore = world->store().GetInt(game::keys::Currency, 0);
    std::string error;
    auto window = nltest::OpenTestWindow(kW, kH, error);
    ASSERT_TRUE(window) << error;
    {
        GameSession session(*world, *window);
        ASSERT_TRUE(session.Init(error)) << error;
        session.mapper().android = device == Device::Phone;
        ReplayRecorder recorder;
        ASSERT_TRUE(recorder.Open(dir, MakeReplayHeader(o, *world)));
        session.SetRecorder(&recorder);
        SdlEvents events(*world, *window, device);
        AutoplayOptions ao;
        ao.firstLevel = ao.lastLevel = 0;
        std::ostringstream lines, reasons;
        ao.out = &lines;
        ao.err = &reasons;
        AutoplayDriver bot(ao, kStep, &events);
        // Level 0 takes about a minute of game time; ten leave room.
        for (long frame = 0; frame < 60L * 600; ++frame) {
            const auto state = bot.Tick(*world);
            if (state == AutoplayDriver::State::Failed) {
                out.failure = bot.failure();
                break;
            }
            if (state == AutoplayDriver::State::Done) {
                out.completed = true;
                break;
            }
            events.EndFrame(session);
            ASSERT_TRUE(session.PollEvents());
            session.Frame(kStep);
            session.Present();
        }
        recorder.Close();
        out.frames = world->time.frameCount;
        out.hash = WorldHashText(*world);
        out.coins = world->store().GetInt(game::keys::Currency, 0) - coinsBefore;
        out.unlocked = world->store().GetInt(game::keys::LevelIndex, 0);
        EXPECT_GT(session.view().ui().textsDrawn(), 0);
        out.replay = dir / "last.replay";
        // Each device did its part: walking, turning the camera and picking.
        switch (device) {
            case Device::KeyboardMouse:
                EXPECT_GT(events.keyEvents, 0);
                EXPECT_GT(events.mouseDrags, 0);
                EXPECT_EQ(events.padEvents, 0);
                break;
            case Device::Gamepad:
                EXPECT_GT(events.aPresses, 0);
                EXPECT_GT(events.stickTurns, 0);
                EXPECT_EQ(events.keyEvents, 0);
                EXPECT_EQ(events.mouseDrags, 0);
                break;
            case Device::Phone:
                EXPECT_GT(events.touchEvents, 0) << "the joystick and the buttons";
                EXPECT_GT(events.mouseDrags, 0) << "the camera";
                EXPECT_EQ(events.keyEvents, 0);
                break;
        }
        EXPECT_GT(events.mouseEvents, 0);
        std::printf("played with %d key, %d mouse (%d drags), %d touch, %d pad events; A %d, B %d, "
                    "%d stick turns\n",
                    events.keyEvents, events.mouseEvents, events.mouseDrags, events.touchEvents,
                    events.padEvents, events.aPresses, events.bPresses, events.stickTurns);
    }
    world.reset();
    window.reset();
}

TEST(WindowedPlaythrough, LevelZeroWithKeyboardAndMouseReachesTheCompletionPanel) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    Played p;
    PlayLevelZero(Device::KeyboardMouse, p, dir.path());
    ASSERT_TRUE(p.completed) << p.failure;
    EXPECT_EQ(p.coins, 200);
    EXPECT_EQ(p.unlocked, 1);
    // The window's replay plays back headless to the same world.
    std::string hash;
    ASSERT_EQ(PlayReplay(p.replay, RunOptions{}, &hash), 0);
    EXPECT_EQ(hash, p.hash);
}

TEST(WindowedPlaythrough, LevelZeroWithAGamepadReachesTheCompletionPanel) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    Played p;
    PlayLevelZero(Device::Gamepad, p, dir.path());
    ASSERT_TRUE(p.completed) << p.failure;
    EXPECT_EQ(p.coins, 200);
}

TEST(WindowedPlaythrough, LevelZeroAsAPhoneWithTheOnScreenJoystickReachesTheCompletionPanel) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    Played p;
    PlayLevelZero(Device::Phone, p, dir.path());
    ASSERT_TRUE(p.completed) << p.failure;
    EXPECT_EQ(p.coins, 200);
}

// In the story scene a window that loses focus pauses through the level's own
// pause panel; Esc and the gamepad's Start resume and pause again.
TEST(WindowedPlaythrough, StoryPausesOnFocusLossThroughItsPausePanel) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    RunOptions o;
    o.dataDir = dir.path();
    o.scene = game::scenes::Story;
    auto world = CreateWindowedWorld(o);
    ASSERT_TRUE(world);
    std::string error;
    auto window = nltest::OpenTestWindow(kW, kH, error);
    ASSERT_TRUE(window) << error;
    {
        GameSession session(*world, *window);
        ASSERT_TRUE(session.Init(error)) << error;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.Frame(kStep);
        };
        frames(150);  // past the fade-in
        platform::GameObject* panel = world->Find("PausePanel");
        EXPECT_EQ(panel, nullptr) << "hidden while playing";
        ASSERT_EQ(world->time.timeScale, 1.0f);
        auto send = [&](SDL_Event e) {
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            ASSERT_TRUE(session.PollEvents());
            frames(2);
        };
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = SDL_GetWindowID(window->handle());
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        send(focus);
        EXPECT_EQ(world->time.timeScale, 0.0f);
        EXPECT_NE(world->Find("PausePanel"), nullptr) << "the level's own pause panel";
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        send(focus);
        EXPECT_EQ(world->time.timeScale, 0.0f) << "coming back leaves the game paused";

        SDL_Event esc{};
        esc.type = SDL_KEYDOWN;
        esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        send(esc);
        EXPECT_EQ(world->time.timeScale, 1.0f);
        EXPECT_EQ(world->Find("PausePanel"), nullptr);
        SDL_Event start{};
        start.type = SDL_CONTROLLERBUTTONDOWN;
        start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
        send(start);
        EXPECT_EQ(world->time.timeScale, 0.0f);
        EXPECT_NE(world->Find("PausePanel"), nullptr);
    }
    world.reset();
    window.reset();
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
