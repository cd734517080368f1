// Decorations placed in a real window, from the start-up scene through the
// menu's Christmas button, with nothing but window-system events (keyboard
// and mouse): the seasonal bot decides, its keys and fingers go through SDL's
// queue and the window's input mapping as a player's would. The first four
// places (two marks, two baskets) show both ways; the whole house is the
// headless run's (tests/play/seasonal_test.cpp).
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SdlBotEvents.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "seasonal/ChristmasModeObjectPlace.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

TEST(SeasonalWindowed, DecorationsGoOntoMarksAndIntoBasketsWithKeyboardAndMouse) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder dir;
    RunOptions o;
    o.dataDir = dir.path();
    o.scene = 0;
    nltest::WindowedGame run;
    ASSERT_TRUE(run.Open(o, 640, 360));
    // A test of play, not of the picture: the cheapest one keeps the drawing short.
    run.session().SetQualityOverride(frontend::sdl::Quality::Low);
    platform::World& world = run.world();
    GameSession& session = run.session();
    SdlEvents events(world, run.window(), Device::KeyboardMouse);
    std::ostringstream lines, reasons;
    AutoplayOptions ao;
    ao.mode = "seasonal";
    ao.out = &lines;
    ao.err = &reasons;
    AutoplayDriver bot(ao, kSdlBotStep, &events);
    bool done = false;
    for (long frame = 0; frame < long(300 / kSdlBotStep) && !done; ++frame) {
        const auto state = bot.Tick(world);
        ASSERT_NE(state, AutoplayDriver::State::Failed) << bot.failure() << "\n" << lines.str();
        done = state == AutoplayDriver::State::Done ||
               lines.str().find("decoration 4 of 10: ") != std::string::npos;
        if (done) break;
        ASSERT_TRUE(PlayFrame(session, events));
    }
    EXPECT_GT(events.keyEvents, 0);
    EXPECT_GT(events.mouseDrags, 0);
    EXPECT_GT(session.view().ui().textsDrawn(), 0);
    ASSERT_TRUE(done) << lines.str();
    // By turns: two on marks, two in baskets, and the world agrees.
    EXPECT_NE(lines.str().find("decoration 3 of 10: "), std::string::npos) << lines.str();
    EXPECT_EQ(world.FindObjectsOfType<ChristmasModeObjectPlace>().size(), 3u);
    EXPECT_EQ(world.FindGameObjectsWithTag("PlaceObject").size(), 3u);
    int placed = 0;
    for (platform::GameObject* o : world.FindGameObjectsWithTag("Object")) placed += o->layer == 0;
    EXPECT_EQ(placed, 4);
}

}  // namespace
}  // namespace frontend::sdl
#endif
