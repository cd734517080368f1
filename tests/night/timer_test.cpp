// The night's countdown (timer fixture, tests/data/night/timer.json): what
// it shows second by second, when it ends the night, and how a tap and the
// game's pause hold it.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "night/NightTaskScene.h"
#include "night/Timer.h"
#include "platform/app/Log.h"
#include "platform/ui/Text.h"

namespace {

using nighttest::NightTaskScene;
using platform::log::Level;

NightTaskScene TimerScene(int duration) {
    return NightTaskScene("timer.json", 0, [&](platform::data::Json& scene) {
        scene["objects"][2]["children"][0]["components"][2]["Duration"] = duration;
    });
}

const std::string& TimerShown(NightTaskScene& s) { return s.Get<platform::ui::Text>("TimeText").text; }

struct CountdownCase {
    int duration;
    std::string first;
    friend void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.duration << " s"; }
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ShowsEverySecondDownToZeroThenEndsTheNightOnce) {
    const CountdownCase c = GetParam();
    NightTaskScene s = TimerScene(c.duration);
    platform::log::LogCapture log;
    s.Frames(1);
    EXPECT_FALSE(s.Shown("TimerFace"));
    s.Object("Timer").SetActive(true);  // the manager's StartTimer
    s.Frames(1);
    EXPECT_TRUE(s.Shown("TimerFace"));
    EXPECT_EQ(TimerShown(s), c.first);

    // Every value once, in order, one a second.
    std::vector<std::string> seen{TimerShown(s)};
    const double started = s.world().time.time;
    while (log.Count(Level::Info, "End") == 0 && s.world().time.time < started + c.duration + 5) {
        s.Frames(1);
        if (TimerShown(s) != seen.back()) seen.push_back(TimerShown(s));
    }
    const double ended = s.world().time.time - started;
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.duration + 1));
    for (int i = 0; i <= c.duration; ++i) {
        const int left = c.duration - i;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d", left / 60, left % 60);
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], expected);
    }
    EXPECT_GT(ended, c.duration + 1.0);
    EXPECT_LT(ended, c.duration + 1.0 + 0.1 * (c.duration + 1));
    EXPECT_EQ(s.Played("scare"), 1);
    EXPECT_TRUE(s.Shown("BloodImage"));  // the night fails

    s.Run(3);
    EXPECT_EQ(log.Count(Level::Info, "End"), 1);
    EXPECT_EQ(TimerShown(s), "00:00");
}

INSTANTIATE_TEST_SUITE_P(Durations, Countdown,
                         ::testing::Values(CountdownCase{0, "00:00"}, CountdownCase{90, "01:30"},
                                           CountdownCase{125, "02:05"}),
                         [](const auto& info) { return std::to_string(info.param.duration); });

TEST(Countdown, ATapHoldsItAndASecondTapLetsItGoOn) {
    NightTaskScene s = TimerScene(60);
    s.Object("Timer").SetActive(true);
    ASSERT_TRUE(s.RunUntil([&] { return TimerShown(s) == "00:42"; }, 25));
    s.Tap("Timer");
    EXPECT_TRUE(s.Get<Timer>("Timer").Pause);
    s.Run(5);
    EXPECT_EQ(TimerShown(s), "00:42");

    s.Tap("Timer");
    EXPECT_FALSE(s.Get<Timer>("Timer").Pause);
    ASSERT_TRUE(s.RunUntil([&] { return TimerShown(s) != "00:42"; }, 2));
    EXPECT_EQ(TimerShown(s), "00:41");
}

TEST(Countdown, AMinuteOfPauseDoesNotShortenIt) {
    NightTaskScene s = TimerScene(10);
    platform::log::LogCapture log;
    s.Object("Timer").SetActive(true);
    s.Run(3.5);
    const std::string before = TimerShown(s);
    s.world().time.timeScale = 0;  // the pause panel
    s.Frames(60 * 60);
    EXPECT_EQ(TimerShown(s), before);
    EXPECT_EQ(log.Count(Level::Info, "End"), 0);
    EXPECT_FALSE(s.Shown("BloodImage"));

    s.world().time.timeScale = 1;
    s.Run(6.5);  // 10 s of game time in all, plus a frame a step
    EXPECT_EQ(log.Count(Level::Info, "End"), 0);
    s.Run(1.5);
    EXPECT_EQ(log.Count(Level::Info, "End"), 1);
}

// A new countdown asked of a running one replaces it: one second off a second, one end.
TEST(Countdown, BeingWhileRunningRestartsTheOneCountdown) {
    NightTaskScene s = TimerScene(30);
    platform::log::LogCapture log;
    s.Object("Timer").SetActive(true);
    s.Run(5.5);
    s.Get<Timer>("Timer").Being(8);
    s.Frames(1);
    EXPECT_EQ(TimerShown(s), "00:08");
    s.Run(4.3);  // a second and a frame a step
    EXPECT_EQ(TimerShown(s), "00:04");
    s.Run(8);
    EXPECT_EQ(log.Count(Level::Info, "End"), 1);
    EXPECT_EQ(s.Played("scare"), 1);
}

}  // namespace
