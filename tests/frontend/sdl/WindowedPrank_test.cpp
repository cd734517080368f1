// The prank room in a real window: from the start-up scene through the menu
// to the first throw that reaches the baby, played by the prank bot through
// window-system events, once with the mouse (a left click is the tap) and
// once as a phone (the taps are touches). The whole round is the headless
// bot's test; software drawing makes it too slow to run here in full.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SdlBotEvents.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

constexpr int kWindowedPrankW = 640, kWindowedPrankH = 360;

TEST(WindowedPrank, AThrowReachesTheBabyWithTheMouseAndAsAPhone) {
    NL_NEED_DISPLAY();
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "mouse");
        const testsupport::TempFolder dir;
        RunOptions o;
        o.dataDir = dir.path();
        if (phone) o.platform = platform::RuntimePlatform::Android;
        nltest::WindowedGame run;
        ASSERT_TRUE(run.Open(o, kWindowedPrankW, kWindowedPrankH));
        platform::World& world = run.world();
        // The prank bot only taps: a left click with the mouse, a touch as a phone.
        SdlEvents events(world, run.window(), phone ? Device::Phone : Device::KeyboardMouse);
        AutoplayOptions options;
        options.mode = "prank";
        options.timeLimit = 300;
        std::ostringstream report;
        options.out = &report;
        AutoplayDriver bot(options, kSdlBotStep, &events);
        platform::log::LogCapture log;
        auto thrownAndHit = [&] {
            return world.activeSceneBuildIndex() == 5 && world.store().GetInt("PrankBall") == 2 &&
                   log.Count("hello") > 0;  // the baby's hit state switches its look rig on
        };
        for (long frame = 0; frame < 60L * 60 && !thrownAndHit(); ++frame) {
            ASSERT_NE(bot.Tick(world), AutoplayDriver::State::Failed) << bot.failure();
            ASSERT_TRUE(PlayFrame(run.session(), events));
        }
        EXPECT_TRUE(thrownAndHit());
        EXPECT_GT(phone ? events.touchEvents : events.mouseEvents, 4) << "the menu, the bar and the room";
        EXPECT_EQ(phone ? events.mouseEvents : events.touchEvents, 0);
    }
}

}  // namespace
}  // namespace frontend::sdl
#endif
