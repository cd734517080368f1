// SDL events become the game's input: fed as SDL_Event structs, no window.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/sdl/InputMapper.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend::sdl {
namespace {

using platform::Vec2;
using platform::input::GamepadButton;
using platform::input::Key;
using platform::input::TouchPhase;
using K = InputCommand::Kind;

SDL_Event KeyEv(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A move by (dx, dy) window points, as a captured pointer reports it.
SDL_Event MotionBy(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event ButtonEv(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
SDL_Event InputMapperPadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 0;
    e.cbutton.button = button;
    return e;
}

std::vector<InputCommand> Feed(InputMapper& m, const SDL_Event& e, WindowAction* action = nullptr) {
    std::vector<InputCommand> out;
    const WindowAction a = m.Handle(e, out);
    if (action) *action = a;
    return out;
}

TEST(InputMapper, KeysMapByScancodeAndFrontEndKeysAreActions) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, Key::W},          {SDL_SCANCODE_A, Key::A},        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},          {SDL_SCANCODE_UP, Key::UpArrow}, {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_0, Key::Alpha0},   {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_F1, Key::F1},    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    };
    InputMapper m;
    for (const Case& c : cases) {
        auto down = Feed(m, KeyEv(c.code, true));
        ASSERT_EQ(down.size(), 1u) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(down[0].kind, K::Key);
        EXPECT_EQ(down[0].key, c.key) << SDL_GetScancodeName(c.code);
        EXPECT_TRUE(down[0].down);
        auto up = Feed(m, KeyEv(c.code, false));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_FALSE(up[0].down);
    }
    // Auto-repeat is not a new press; keys the game does not know give nothing.
    EXPECT_TRUE(Feed(m, KeyEv(SDL_SCANCODE_W, true, true)).empty());
    EXPECT_TRUE(Feed(m, KeyEv(SDL_SCANCODE_KP_7, true)).empty());
    // Esc is a key for the game and the pause toggle for the front end.
    auto esc = Feed(m, KeyEv(SDL_SCANCODE_ESCAPE, true));
    ASSERT_EQ(esc.size(), 2u);
    EXPECT_EQ(esc[0].key, Key::Escape);
    EXPECT_EQ(esc[1].kind, K::TogglePause);
    WindowAction a{};
    EXPECT_TRUE(Feed(m, KeyEv(SDL_SCANCODE_F11, true), &a).empty());
    EXPECT_EQ(a, WindowAction::ToggleFullscreen);
    Feed(m, KeyEv(SDL_SCANCODE_F12, true), &a);
    EXPECT_EQ(a, WindowAction::Screenshot);
}

TEST(InputMapper, MouseIsInDrawablePixelsFromTheBottomLeft) {
    InputMapper m;
    m.SetWindowSize(640, 360, 1280, 720);  // a high-DPI screen: two pixels a point
    auto move = Feed(m, Motion(100, 50));
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].kind, K::MousePosition);
    EXPECT_EQ(move[0].position, Vec2(200, 620));
    auto press = Feed(m, ButtonEv(SDL_BUTTON_LEFT, true, 10, 350));
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].position, Vec2(20, 20));
    EXPECT_EQ(press[1].kind, K::MouseButton);
    EXPECT_EQ(press[1].id, 0);
    EXPECT_TRUE(press[1].down);
    // Mouse events SDL makes up from touches are left to the touch path.
    SDL_Event fake = Motion(1, 1);
    fake.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Feed(m, fake).empty());
}

TEST(InputMapper, RightDragLooksThroughTheTouchFieldWithSensitivityAndInversion) {
    InputMapper m;
    m.SetWindowSize(1000, 500, 1000, 500);
    m.look.sensitivity = 2;
    m.look.invertPitch = true;
    std::vector<InputCommand> tick;
    m.Tick(0.016f, {750, 250}, tick);
    EXPECT_TRUE(tick.empty());
    Feed(m, Motion(500, 250));
    auto press = Feed(m, ButtonEv(SDL_BUTTON_RIGHT, true, 500, 250));
    ASSERT_EQ(press.size(), 3u);
    EXPECT_EQ(press[2].kind, K::Touch);
    EXPECT_EQ(press[2].id, InputMapper::kLookFinger);
    EXPECT_EQ(press[2].phase, TouchPhase::Began);
    EXPECT_EQ(press[2].position, Vec2(750, 250));
    EXPECT_TRUE(m.capturing());
    // Ten points right and ten up in two moves: nothing until the frame, then
    // twenty right and twenty down after scaling and inversion (at the
    // reference step one point is one pixel of drag).
    EXPECT_TRUE(Feed(m, MotionBy(4, -4)).empty());
    EXPECT_TRUE(Feed(m, MotionBy(6, -6)).empty());
    tick.clear();
    m.Tick(m.look.referenceStep, {750, 250}, tick);
    ASSERT_EQ(tick.size(), 1u);
    EXPECT_EQ(tick[0].phase, TouchPhase::Moved);
    EXPECT_EQ(tick[0].position, Vec2(770, 230));
    auto release = Feed(m, ButtonEv(SDL_BUTTON_RIGHT, false, 510, 240));
    ASSERT_EQ(release.size(), 2u);
    EXPECT_EQ(release[0].phase, TouchPhase::Ended);
    EXPECT_EQ(release[1].kind, K::MouseButton);
    EXPECT_FALSE(m.capturing());
}

// The controller turns by drag x touch speed x frame time, so the same mouse
// movement must give the same turn whatever the frame rate, and a held stick
// the same turn per second.
TEST(InputMapper, LookTurnsTheSameAtEveryFrameRate) {
    constexpr float kTouchSpeed = 20;  // the controller's, on a desktop
    // The turn the controller makes of the look finger's drags, frame by frame.
    struct Turn {
        Vec2 at{0, 0};
        float degrees = 0;
        void Add(const std::vector<InputCommand>& out, float step) {
            for (const auto& c : out) {
                if (c.phase == TouchPhase::Moved) degrees += (c.position.x - at.x) * kTouchSpeed * step;
                at = c.position;
            }
        }
    };
    for (const float step : {1.0f / 144, 1.0f / 20}) {
        SCOPED_TRACE(1 / step);
        InputMapper m;
        m.SetWindowSize(1280, 720, 1280, 720);
        std::vector<InputCommand> out;
        Turn mouse;
        mouse.Add(Feed(m, ButtonEv(SDL_BUTTON_RIGHT, true, 100, 100)), step);
        // 288 points to the right, spread over a quarter of a second of frames.
        const int frames = int(std::lround(0.25f / step));
        for (int i = 0; i < frames; ++i) {
            Feed(m, MotionBy(288 * (i + 1) / frames - 288 * i / frames, 0));
            out.clear();
            m.Tick(step, {900, 360}, out);
            mouse.Add(out, step);
        }
        EXPECT_NEAR(mouse.degrees, 96, 0.1f);  // a third of a degree per point
        Feed(m, ButtonEv(SDL_BUTTON_RIGHT, false, 100, 100));

        // Full right stick for a second.
        Feed(m, Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
        Turn stick;
        for (int i = 0; i < int(std::lround(1 / step)); ++i) {
            out.clear();
            m.Tick(step, {900, 360}, out);
            stick.Add(out, step);
        }
        EXPECT_NEAR(stick.degrees, m.look.stickSpeed * m.look.referenceStep * kTouchSpeed, 0.5f);
    }
}

// Menus and panels get the pointer back: a look ends when the game stops
// taking it (no touch field, or the game paused), and a new one cannot start.
TEST(InputMapper, ALookEndsAndThePointerIsFreeWhenTheGameStopsTakingIt) {
    InputMapper m;
    m.SetWindowSize(1280, 720, 1280, 720);
    std::vector<InputCommand> out;
    Feed(m, ButtonEv(SDL_BUTTON_RIGHT, true, 100, 100));
    ASSERT_TRUE(m.capturing());
    Feed(m, MotionBy(10, 0));
    m.SetLookAllowed(false);
    m.Tick(1.0f / 60, {900, 360}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(m.capturing());
    // The pointer moves the mouse again, and the right button does not look.
    auto moved = Feed(m, Motion(200, 200));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].kind, K::MousePosition);
    Feed(m, ButtonEv(SDL_BUTTON_RIGHT, false, 200, 200));
    auto press = Feed(m, ButtonEv(SDL_BUTTON_RIGHT, true, 200, 200));
    EXPECT_EQ(press.size(), 2u) << "a look began while the game takes none";
    EXPECT_FALSE(m.capturing());

    // A left press the session found on the touch field looks from there and
    // never reaches the game as a click.
    Feed(m, ButtonEv(SDL_BUTTON_RIGHT, false, 200, 200));
    m.SetLookAllowed(true);
    out.clear();
    m.StartMouseLook({1000, 300}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].phase, TouchPhase::Began);
    EXPECT_EQ(out[0].position, Vec2(1000, 300));
    EXPECT_TRUE(m.capturing());
    auto up = Feed(m, ButtonEv(SDL_BUTTON_LEFT, false, 640, 360));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(m.capturing());
}

TEST(InputMapper, AndroidTurnsMouseButtonsIntoFingers) {
    InputMapper m;
    m.android = true;
    m.SetWindowSize(800, 600, 800, 600);
    auto down = Feed(m, ButtonEv(SDL_BUTTON_LEFT, true, 100, 500));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, K::Touch);
    EXPECT_EQ(down[0].id, InputMapper::kMouseFinger);
    EXPECT_EQ(down[0].phase, TouchPhase::Began);
    EXPECT_EQ(down[0].position, Vec2(100, 100));
    EXPECT_TRUE(Feed(m, ButtonEv(SDL_BUTTON_RIGHT, false, 0, 0)).empty()) << "a release without a press";
    auto right = Feed(m, ButtonEv(SDL_BUTTON_RIGHT, true, 700, 300));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].id, InputMapper::kSecondMouseFinger);
    // Both fingers follow the mouse while held; no mouse pointer is reported.
    auto move = Feed(m, Motion(120, 480));
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(move[0].phase, TouchPhase::Moved);
    EXPECT_EQ(move[1].id, InputMapper::kSecondMouseFinger);
    auto up = Feed(m, ButtonEv(SDL_BUTTON_LEFT, false, 120, 480));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].phase, TouchPhase::Ended);
}

TEST(InputMapper, ScreenFingersGetSmallIdsThatAreReused) {
    InputMapper m;
    m.SetWindowSize(800, 400, 800, 400);
    auto a = Feed(m, Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    auto b = Feed(m, Finger(SDL_FINGERDOWN, 77, 0.5f, 1.0f));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].id, InputMapper::kFirstScreenFinger);
    EXPECT_EQ(b[0].id, InputMapper::kFirstScreenFinger + 1);
    EXPECT_EQ(a[0].position, Vec2(200, 300));
    EXPECT_EQ(b[0].position, Vec2(400, 0));
    auto up = Feed(m, Finger(SDL_FINGERUP, 9001, 0.3f, 0.3f));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Feed(m, Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty()) << "a finger never put down";
    auto c = Feed(m, Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));
    EXPECT_EQ(c[0].id, InputMapper::kFirstScreenFinger) << "the freed id is taken again";
}

TEST(InputMapper, GamepadSticksButtonsAndRightStickLook) {
    InputMapper m;
    auto left = Feed(m, Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, K::Gamepad);
    EXPECT_FLOAT_EQ(left[0].pad.leftStick.y, 1.0f) << "SDL's down is the game's up";
    EXPECT_TRUE(left[0].pad.connected);

    // Inside the dead zone the right stick does not turn the camera.
    Feed(m, Axis(SDL_CONTROLLER_AXIS_RIGHTX, 5000));
    std::vector<InputCommand> tick;
    m.Tick(0.1f, {600, 300}, tick);
    EXPECT_TRUE(tick.empty());
    // Full right: a drag that starts at the touch field and runs right.
    Feed(m, Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    m.Tick(0.1f, {600, 300}, tick);
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_EQ(tick[0].phase, TouchPhase::Began);
    EXPECT_EQ(tick[0].position, Vec2(600, 300));
    EXPECT_EQ(tick[1].phase, TouchPhase::Moved);
    EXPECT_NEAR(tick[1].position.x, 600 + m.look.stickSpeed * m.look.referenceStep, 0.5f);
    EXPECT_FLOAT_EQ(tick[1].position.y, 300);
    tick.clear();
    Feed(m, Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0));
    m.Tick(0.1f, {600, 300}, tick);
    ASSERT_EQ(tick.size(), 1u);
    EXPECT_EQ(tick[0].phase, TouchPhase::Ended);

    // A asks for the pick button (the session jumps when there is none); B
    // the drop button; Start pauses.
    auto a = Feed(m, InputMapperPadButton(SDL_CONTROLLER_BUTTON_A, true));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(a[0].pad.buttons.test(size_t(GamepadButton::South)));
    EXPECT_TRUE(m.pickPressed());
    Feed(m, InputMapperPadButton(SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(m.dropPressed());
    m.ClearPresses();
    EXPECT_FALSE(m.pickPressed());
    auto start = Feed(m, InputMapperPadButton(SDL_CONTROLLER_BUTTON_START, true));
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[1].kind, K::TogglePause);
}

TEST(InputMapper, FocusLossLetsGoOfEverything) {
    InputMapper m;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    WindowAction a{};
    auto out = Feed(m, e, &a);
    EXPECT_EQ(a, WindowAction::FocusLost);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::ReleaseAll);
}

// Through to the game's input state, as a frame sees it.
TEST(InputMapper, MappedEventsReachTheInputState) {
    platform::World world;
    auto& input = world.Facility<platform::input::Input>();
    InputMapper m;
    m.SetWindowSize(1280, 720, 1280, 720);
    auto give = [&](const SDL_Event& e) {
        for (const auto& c : Feed(m, e)) ApplyInput(world, c);
    };
    give(KeyEv(SDL_SCANCODE_W, true));
    give(KeyEv(SDL_SCANCODE_LEFT, true));
    give(Motion(640, 100));
    give(ButtonEv(SDL_BUTTON_LEFT, true, 640, 100));
    world.Step(1.0f / 60);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vec2(640, 620));
    give(KeyEv(SDL_SCANCODE_W, false));
    give(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(input.gamepad().connected);
    EXPECT_FLOAT_EQ(input.gamepad().leftStick.x, 1.0f);
}

TEST(InputMapper, LookSettingsComeFromTheStore) {
    platform::World world;
    EXPECT_FLOAT_EQ(LoadLookSettings(world).sensitivity, 1.0f);
    EXPECT_FALSE(LoadLookSettings(world).invertPitch);
    world.store().SetInt("frontend.lookSensitivity", 150);
    world.store().SetInt("frontend.invertPitch", 1);
    EXPECT_FLOAT_EQ(LoadLookSettings(world).sensitivity, 1.5f);
    EXPECT_TRUE(LoadLookSettings(world).invertPitch);
    // Nonsense stays playable.
    world.store().SetInt("frontend.lookSensitivity", -40);
    EXPECT_GT(LoadLookSettings(world).sensitivity, 0.0f);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
