// The first story level (and the first night) played to its end in a real window, from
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
#include "frontend/sdl/SdlBotEvents.h"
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

constexpr int kWindowedPlaythroughW = 640, kWindowedPlaythroughH = 360;
constexpr float kWindowedPlaythroughStep = kSdlBotStep;

struct Played {
    bool completed = false;
    std::string failure;
    long frames = 0;
    std::string hash;
    int coins = 0, unlocked = 0, nightsUnlocked = 0;
    std::filesystem::path replay;
};

// Start-up scene → menu → level 0 → its completion panel (or night 0 → its end), one
// window frame a step.
void PlayLevelZero(Device device, Played& out, const std::filesystem::path& dir,
                   const std::string& mode = "story") {
    RunOptions o;
    o.dataDir = dir;
    o.scene = 0;
    if (device == Device::Phone) o.platform = platform::RuntimePlatform::Android;
    nltest::WindowedGame run;
    ASSERT_TRUE(run.Open(o, kWindowedPlaythroughW, kWindowedPlaythroughH));
    // These runs test play, not the picture (that is RoomPictures' and
    // WindowSmoke's business): the cheapest picture keeps minutes of software
    // drawing down.
    run.session().SetQualityOverride(Quality::Low);
    platform::World& world = run.world();
    Window& window = run.window();
    // What makes the window's replay exact: the ads keep to the frames' clock.
    ASSERT_TRUE(platform::services::Services::Of(world).clock().manual());
    const int coinsBefore = world.store().GetInt(game::keys::Currency, 0);
    GameSession& session = run.session();
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.Open(dir, MakeReplayHeader(o, world)));
    session.SetRecorder(&recorder);
    SdlEvents events(world, window, device);
    AutoplayOptions ao;
    ao.mode = mode;
    ao.firstLevel = ao.lastLevel = 0;
    std::ostringstream lines, reasons;
    ao.out = &lines;
    ao.err = &reasons;
    AutoplayDriver bot(ao, kWindowedPlaythroughStep, &events);
    // Level 0 takes about a minute of game time; ten leave room.
    for (long frame = 0; frame < long(600 / kWindowedPlaythroughStep); ++frame) {
        const auto state = bot.Tick(world);
        if (state == AutoplayDriver::State::Failed) {
            out.failure = bot.failure();
            break;
        }
        if (state == AutoplayDriver::State::Done) {
            out.completed = true;
            break;
        }
        ASSERT_TRUE(PlayFrame(session, events));
    }
    recorder.Close();
    out.frames = world.time.frameCount;
    out.hash = WorldHashText(world);
    out.coins = world.store().GetInt(game::keys::Currency, 0) - coinsBefore;
    out.unlocked = world.store().GetInt(game::keys::LevelIndex, 0);
    out.nightsUnlocked = world.store().GetInt(game::keys::NightIndex, 0);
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

// Night 0 with the keyboard and mouse: the night bot from the start-up scene through
// the menu's night grid, the intro, the dialogues, the chores and the time machine to
// the night's end; the window's replay plays back headless to the same world.
TEST(WindowedPlaythrough, NightZeroWithKeyboardAndMouseIsWonAndReplays) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    Played p;
    PlayLevelZero(Device::KeyboardMouse, p, dir.path(), "night");
    ASSERT_TRUE(p.completed) << p.failure;
    EXPECT_EQ(p.nightsUnlocked, 1);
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
    nltest::WindowedGame run;
    ASSERT_TRUE(run.Open(o, kWindowedPlaythroughW, kWindowedPlaythroughH));
    platform::World& world = run.world();
    Window& window = run.window();
    GameSession& session = run.session();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) session.Frame(kWindowedPlaythroughStep);
    };
    frames(150);  // past the fade-in
    platform::GameObject* panel = world.Find("PausePanel");
    EXPECT_EQ(panel, nullptr) << "hidden while playing";
    ASSERT_EQ(world.time.timeScale, 1.0f);
    auto send = [&](SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        ASSERT_TRUE(session.PollEvents());
        frames(2);
    };
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window.handle());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    EXPECT_EQ(world.time.timeScale, 0.0f);
    EXPECT_NE(world.Find("PausePanel"), nullptr) << "the level's own pause panel";
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    send(focus);
    EXPECT_EQ(world.time.timeScale, 0.0f) << "coming back leaves the game paused";

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    send(esc);
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_EQ(world.Find("PausePanel"), nullptr);
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    send(start);
    EXPECT_EQ(world.time.timeScale, 0.0f);
    EXPECT_NE(world.Find("PausePanel"), nullptr);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
