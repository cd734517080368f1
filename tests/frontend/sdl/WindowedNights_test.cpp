// Nights 1 to 3 played to their end in a real window, each from the
// start-up scene through the menu's night grid with the earlier nights
// already won, with nothing but window-system events (keyboard and mouse):
// the interface of each night works under the window's own input mapping
// and drawing. With NL_SHOTS_DIR set, a picture is kept a second after each
// new mission step and every ten seconds, to look at what a player sees.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SdlBotEvents.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/WindowedRunner.h"
#include "night/TextController.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

// Small like the other play-throughs (the software driver pays per pixel);
// pictures for people to look at are taken at the window size players get.
constexpr int kShotW = 1280, kShotH = 720;
constexpr int kWindowedNightsW = 640, kWindowedNightsH = 360;

class WindowedNight : public ::testing::TestWithParam<int> {};

TEST_P(WindowedNight, IsWonWithTheKeyboardAndMouse) {
    const char* shotsDir = std::getenv("NL_SHOTS_DIR");
    NL_NEED_DISPLAY();
    const int night = GetParam();
    const testsupport::TempFolder dir;

    RunOptions o;
    o.dataDir = dir.path();
    o.scene = 0;
    nltest::WindowedGame run;
    ASSERT_TRUE(run.Open(o, shotsDir ? kShotW : kWindowedNightsW, shotsDir ? kShotH : kWindowedNightsH, [&](platform::World& world) {
        world.store().SetInt(game::keys::NightIndex, night);  // the earlier nights are won
    }));
    platform::World& world = run.world();
    GameSession& session = run.session();
    SdlEvents events(world, run.window(), Device::KeyboardMouse);
    AutoplayOptions ao;
    ao.mode = "night";
    ao.firstLevel = ao.lastLevel = night;
    std::ostringstream lines, reasons;
    ao.out = &lines;
    ao.err = &reasons;
    AutoplayDriver bot(ao, kSdlBotStep, &events);
    bool won = false;
    std::string failure;
    int step = -1;
    long stepFrame = -1, lastShot = 0;
    for (long frame = 0; frame < long(600 / kSdlBotStep); ++frame) {
        const auto state = bot.Tick(world);
        if (state == AutoplayDriver::State::Failed) {
            failure = bot.failure();
            break;
        }
        if (state == AutoplayDriver::State::Done) {
            won = true;
            break;
        }
        ASSERT_TRUE(PlayFrame(session, events));
        if (!shotsDir) continue;
        if (const auto* text = world.FindObjectOfType<TextController>(); text && text->nightMissionIndex != step) {
            step = text->nightMissionIndex;
            stepFrame = frame;
        }
        const bool afterStep = frame == stepFrame + 60;
        if (afterStep || frame - lastShot >= 600) {
            lastShot = frame;
            session.SaveScreenshot(std::filesystem::path(shotsDir) /
                                   fmt::format("night{}-{:05}-step{}.png", night, frame, step));
        }
    }
    EXPECT_GT(events.keyEvents, 0);
    EXPECT_GT(events.mouseDrags, 0);
    EXPECT_GT(session.view().ui().textsDrawn(), 0);
    ASSERT_TRUE(won) << failure;
    EXPECT_EQ(world.store().GetInt(game::keys::NightIndex, 0), night + 1);
}

INSTANTIATE_TEST_SUITE_P(Nights, WindowedNight, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Night" + std::to_string(info.param); });

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
