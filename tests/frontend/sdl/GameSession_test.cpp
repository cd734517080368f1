// A windowed run's glue: what the player does is given to the game and
// recorded for the replay, focus loss pauses a game scene, and the runner's
// screenshot and replay files come out of a short run.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontend/headless/Replay.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/Engine.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "support/TempFiles.h"

namespace frontend::sdl_test {

class PausingManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> pausePanel;
    void GamePause() { world().time.timeScale = 0; }
    void GameResume() { world().time.timeScale = 1; }
};

NL_REGISTER_COMPONENT(PausingManager) {
    t.Field("pausePanel", &PausingManager::pausePanel);
    t.Method("GamePause", &PausingManager::GamePause);
    t.Method("GameResume", &PausingManager::GameResume);
}

namespace {

namespace fs = std::filesystem;
using frontend::InputCommand;
using K = InputCommand::Kind;

TEST(GameSession, InputReachesTheGameIsRecordedAndFocusLossPauses) {
    NL_NEED_DISPLAY();
    platform::World world;
    platform::InstallFacilities(world);
    auto* manager = world.CreateObject("Manager")->AddComponent<PausingManager>();
    manager->pausePanel = world.CreateObject("PausePanel");
    std::string error;
    auto window = nltest::OpenTestWindow(320, 200, error);
    ASSERT_TRUE(window) << error;
    sdl::GameSession session(world, *window);
    ASSERT_TRUE(session.Init(error)) << error;
    EXPECT_EQ(world.app.screenWidth, window->drawableWidth());

    const testsupport::TempFolder temp;
    const fs::path& dir = temp.path();
    frontend::ReplayRecorder recorder;
    ASSERT_TRUE(recorder.Open(dir, {}));
    session.SetRecorder(&recorder);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    session.HandleEvent(e);
    session.Frame(1.0f / 60);
    EXPECT_EQ(world.Facility<platform::input::Input>().GetAxisRaw("Horizontal"), 1.0f);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    session.HandleEvent(e);
    EXPECT_EQ(world.time.timeScale, 0.0f) << "the scene's own pause ran";
    session.Frame(1.0f / 60);
    EXPECT_EQ(world.Facility<platform::input::Input>().GetAxisRaw("Horizontal"), 0.0f) << "keys let go";
    recorder.Close();

    frontend::ReplayFile file;
    ASSERT_TRUE(frontend::ReadReplay(recorder.path(), file, error)) << error;
    ASSERT_EQ(file.frames.size(), 2u);
    ASSERT_EQ(file.frames[0].inputs.size(), 1u);
    EXPECT_EQ(file.frames[0].inputs[0].key, platform::input::Key::D);
    std::vector<K> kinds;
    for (const auto& c : file.frames[1].inputs) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::ReleaseAll, K::Pause, K::Background}));
}

SDL_Event PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// The pad's A taps the pick button while one is shown and jumps otherwise;
// B taps the drop button. A quick press within one frame still counts.
TEST(GameSession, GamepadPicksDropsAndJumps) {
    NL_NEED_DISPLAY();
    platform::World world;
    platform::InstallFacilities(world);
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/sdl/pad_buttons.json"));
    std::string error;
    auto window = nltest::OpenTestWindow(320, 200, error);
    ASSERT_TRUE(window) << error;
    sdl::GameSession session(world, *window);
    ASSERT_TRUE(session.Init(error)) << error;
    auto* pick = world.Find("PickButton");
    auto* drop = world.Find("DropButton");
    ASSERT_TRUE(pick && drop);
    int picks = 0, drops = 0;
    pick->GetComponent<platform::ui::Button>()->onClick.AddListener([&] { ++picks; });
    drop->GetComponent<platform::ui::Button>()->onClick.AddListener([&] { ++drops; });
    auto& input = world.Facility<platform::input::Input>();
    // Frames until the condition holds (a press and release in one frame
    // hold what follows back a frame, so taps may land a few frames late).
    int jumped = 0;
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 10; ++i) {
            session.Frame(1.0f / 60);
            jumped += input.GetKeyDown(platform::input::Key::Space);
            if (done()) return true;
        }
        return false;
    };
    until([] { return false; });
    jumped = 0;

    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_B, true));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_TRUE(until([&] { return picks == 1 && drops == 1; })) << picks << " picks, " << drops << " drops";
    until([] { return false; });
    EXPECT_EQ(jumped, 0) << "A on a pick button does not jump";
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(drops, 1);

    // Nothing to pick: A is the jump key for as long as it is held, even a
    // press shorter than a frame.
    pick->SetActive(false);
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(until([&] { return input.GetKeyDown(platform::input::Key::Space); }));
    until([] { return false; });
    EXPECT_TRUE(input.GetKey(platform::input::Key::Space));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_TRUE(until([&] { return !input.GetKey(platform::input::Key::Space); }));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    session.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_TRUE(until([&] { return input.GetKeyDown(platform::input::Key::Space); }));
    EXPECT_TRUE(until([&] { return !input.GetKey(platform::input::Key::Space); }));
    EXPECT_EQ(picks, 1);
}

// F12 saves the frame into the data directory; F11 switches fullscreen and back.
TEST(GameSession, F12SavesAScreenshotIntoTheDataDirAndF11SwitchesFullscreen) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder temp;
    const fs::path& dir = temp.path();
    platform::WorldConfig config;
    config.dataDir = dir;
    platform::World world(config);
    platform::InstallFacilities(world);
    std::string error;
    auto window = nltest::OpenTestWindow(320, 200, error);
    ASSERT_TRUE(window) << error;
    sdl::GameSession session(world, *window);
    ASSERT_TRUE(session.Init(error)) << error;
    auto key = [&](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        session.HandleEvent(e);
        e.type = SDL_KEYUP;
        session.HandleEvent(e);
    };
    auto shots = [&] {
        int n = 0;
        for (const auto& f : fs::directory_iterator(dir))
            n += f.path().extension() == ".png" && f.path().filename().string().rfind("screenshot-", 0) == 0;
        return n;
    };
    session.Frame(1.0f / 60);
    EXPECT_EQ(shots(), 0);
    key(SDL_SCANCODE_F12);
    session.Frame(1.0f / 60);
    EXPECT_EQ(shots(), 1);
    key(SDL_SCANCODE_F12);
    session.Frame(1.0f / 60);
    EXPECT_EQ(shots(), 2) << "a second one never overwrites the first";

    key(SDL_SCANCODE_F11);
    EXPECT_TRUE(window->fullscreen());
    key(SDL_SCANCODE_F11);
    EXPECT_FALSE(window->fullscreen());
}

TEST(GameSession, ShortWindowedRunWritesItsScreenshotAndReplay) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder temp;
    const fs::path& dir = temp.path();
    frontend::RunOptions options;
    options.dataDir = dir;
    // Past the start-up scene's wait, into the menu's background load and its banner.
    options.frames = 180;
    sdl::WindowOptions window;
    window.width = 320;
    window.height = 180;
    window.vsync = false;
    window.screenshot = (dir / "shot.png").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(sdl::RunWindowed(options, window), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    frontend::ReplayFile file;
    std::string error;
    ASSERT_TRUE(frontend::ReadReplay(dir / "last.replay", file, error)) << error;
    EXPECT_EQ(file.frames.size(), 180u);
    for (const auto& f : file.frames) EXPECT_FLOAT_EQ(f.dt, 1.0f / 60) << "screenshot runs step at the fixed rate";
    std::string first, second;
    EXPECT_EQ(frontend::PlayReplay(dir / "last.replay", options, &first), 0);
    EXPECT_EQ(frontend::PlayReplay(dir / "last.replay", options, &second), 0);
    EXPECT_EQ(first, second);
    // The run's own last line names the world its replay comes back to.
    EXPECT_NE(printed.find("world hash " + first + " after 180 frames"), std::string::npos) << printed;
}

}  // namespace
}  // namespace frontend::sdl_test

#endif  // NL_HAVE_SDL
