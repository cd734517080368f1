// The prank room in a real window: from the start-up scene through the menu
// to the first throw that reaches the baby, played by the prank bot through
// window-system events, once with the mouse (a left click is the tap) and
// once as a phone (the taps are touches). The whole round is the headless
// bot's test; software drawing makes it too slow to run here in full.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

using platform::Vec2;
using platform::input::TouchPhase;

constexpr int kW = 640, kH = 360;
constexpr float kStep = 1.0f / 60;

// The bot's taps as SDL events: the left mouse button, or touches as a phone.
class TapEvents final : public frontend::AutoplayInput {
public:
    TapEvents(Window& window, bool phone) : window_(window), phone_(phone) {}

    void PushKey(platform::input::Key, bool) override {}
    void PushTouch(int finger, TouchPhase phase, const Vec2& at) override {
        SDL_Event e{};
        if (phone_) {
            e.type = phase == TouchPhase::Began   ? SDL_FINGERDOWN
                     : phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                                  : SDL_FINGERUP;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = finger;
            e.tfinger.x = at.x / float(window_.drawableWidth());
            e.tfinger.y = 1 - at.y / float(window_.drawableHeight());
            e.tfinger.pressure = 1;
            ++touches;
        } else {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_.handle(), &ww, &wh);
            const int x = int(std::lround(at.x * float(ww) / float(window_.drawableWidth())));
            const int y = int(std::lround((float(window_.drawableHeight()) - at.y) * float(wh) /
                                          float(window_.drawableHeight())));
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = SDL_GetWindowID(window_.handle());
            move.motion.x = x;
            move.motion.y = y;
            Push(move);
            const bool down = phase == TouchPhase::Began;
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_.handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            ++clicks;
        }
        Push(e);
    }
    void ReleaseAll() override {}

    int clicks = 0, touches = 0;

private:
    void Push(SDL_Event& e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Window& window_;
    bool phone_;
};

TEST(WindowedPrank, AThrowReachesTheBabyWithTheMouseAndAsAPhone) {
    NL_NEED_DISPLAY();
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "mouse");
        const testsupport::TempFolder dir;
        RunOptions o;
        o.dataDir = dir.path();
        if (phone) o.platform = platform::RuntimePlatform::Android;
        auto world = CreateWindowedWorld(o);
        ASSERT_TRUE(world);
        std::string error;
        auto window = nltest::OpenTestWindow(kW, kH, error);
        ASSERT_TRUE(window) << error;
        {
            GameSession session(*world, *window);
            ASSERT_TRUE(session.Init(error)) << error;
            session.mapper().android = phone;
            TapEvents events(*window, phone);
            AutoplayOptions options;
            options.mode = "prank";
            options.timeLimit = 300;
            std::ostringstream report;
            options.out = &report;
            AutoplayDriver bot(options, kStep, &events);
            platform::log::LogCapture log;
            auto thrownAndHit = [&] {
                return world->activeSceneBuildIndex() == 5 && world->store().GetInt("PrankBall") == 2 &&
                       log.Count("hello") > 0;  // the baby's hit state switches its look rig on
            };
            for (long frame = 0; frame < 60L * 60 && !thrownAndHit(); ++frame) {
                ASSERT_NE(bot.Tick(*world), AutoplayDriver::State::Failed) << bot.failure();
                ASSERT_TRUE(session.PollEvents());
                session.Frame(kStep);
                session.Present();
            }
            EXPECT_TRUE(thrownAndHit());
            EXPECT_GT(phone ? events.touches : events.clicks, 4) << "the menu, the bar and the room";
            EXPECT_EQ(phone ? events.clicks : events.touches, 0);
        }
        world.reset();
        window.reset();
    }
}

}  // namespace
}  // namespace frontend::sdl
#endif
