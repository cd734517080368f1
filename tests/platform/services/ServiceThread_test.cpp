/*
 * Checks the worker thread that runs the services' delayed callbacks, under both kinds of clock.
 * With a manual clock a test posts tasks, advances the time and pumps, and can then read the
 * record at once because the due tasks have run. With a steady clock the worker runs tasks by
 * itself, so that test waits on a future instead.
 */
#include "platform/services/ServiceThread.h"

#include <future>
#include <limits>

#include <gtest/gtest.h>

#include "platform/services/Clock.h"
#include "platform/services/ServicesTestSupport.h"

using platform::services::ManualClock;
using platform::services::ServiceThread;
using platform::services::SteadyClock;

TEST(ServiceThread, ManualClockRunsDueTasksOnlyWhenPumpedInTimeThenPostingOrder) {
    ManualClock clock;
    ServiceThread thread(clock);
    servicestest::Record record;
    thread.Post(0.5, [&] { record.Add("b at 0.5"); });
    thread.Post(0.2, [&] { record.Add("a at 0.2"); });
    thread.Post(0.5, [&] { record.Add("c at 0.5, posted after b"); });
    thread.Post(0, [&] {
        record.Add("now");
        // Posted without delay from the worker: still runs in this pump.
        thread.Post(0, [&] { record.Add("chained"); });
    });

    EXPECT_TRUE(record.lines().empty()) << "nothing runs before the first pump";
    thread.Pump();
    EXPECT_EQ(record.lines(), (std::vector<std::string>{"now", "chained"}));

    // The clock stands at 0.3, so only the task due at 0.2 runs. The next step brings it to 0.5,
    // where two tasks fall due together and keep their posting order.
    clock.Advance(0.3);
    thread.Pump();
    clock.Advance(0.2);
    thread.Pump();
    EXPECT_EQ(record.lines(), (std::vector<std::string>{"now", "chained", "a at 0.2", "b at 0.5",
                                                        "c at 0.5, posted after b"}));
    EXPECT_FALSE(record.anyOnMainThread()) << "callbacks come from the service thread";
    EXPECT_EQ(thread.pending(), 0u);
}

TEST(ServiceThread, AManualClockMovesItsWallTimeAlongAndNeverGoesBack) {
    const auto start = std::chrono::system_clock::now();
    ManualClock clock(start);
    clock.Advance(1.5);
    // Negative and not-a-number steps are ignored, so both the service time and the wall time stay
    // at 1.5 seconds.
    clock.Advance(-5);
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(clock.Now(), 1.5);
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.LocalNow() - start).count(),
        1500);
}

TEST(ServiceThread, StopDropsWhatHasNotRunAndIgnoresLaterPosts) {
    ManualClock clock;
    servicestest::Record record;
    {
        ServiceThread thread(clock);
        thread.Post(1, [&] { record.Add("too late"); });
        thread.Post(0, [&] { record.Add("ran"); });
        thread.Pump();
        // The task due at 1 is still waiting and is dropped here. Advancing to 2 afterwards would
        // have made it due.
        thread.Stop();
        thread.Post(0, [&] { record.Add("after stop"); });
        clock.Advance(2);
        thread.Pump();  // returns at once
        EXPECT_EQ(thread.pending(), 0u);
    }
    // Checked after the inner block, so the thread's destructor has run as well and must not have
    // run the dropped tasks.
    EXPECT_EQ(record.lines(), std::vector<std::string>{"ran"});
}

TEST(ServiceThread, AThrowingTaskIsLoggedAndTheNextStillRuns) {
    ManualClock clock;
    ServiceThread thread(clock);
    servicestest::Record record;
    // Both tasks are due at once and run in posting order, so the second can only be recorded if
    // the worker outlives the exception.
    thread.Post(0, [] { throw std::runtime_error("boom"); });
    thread.Post(0, [&] { record.Add("next"); });
    thread.Pump();
    EXPECT_EQ(record.lines(), std::vector<std::string>{"next"});
}

TEST(ServiceThread, ARealClockRunsTasksWithoutBeingPumped) {
    SteadyClock clock;
    ServiceThread thread(clock);
    std::promise<std::thread::id> ran;
    // The promise stores the value, so it does not matter whether the task runs before or after
    // the future is taken.
    thread.Post(0, [&] { ran.set_value(std::this_thread::get_id()); });
    auto future = ran.get_future();
    // A generous bound only so a broken worker fails instead of hanging.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}
