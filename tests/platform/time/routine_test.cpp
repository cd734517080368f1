/*
 * Checks how routines, delayed method calls, work posted from another thread and fixed updates
 * follow a World's clock. RoutineFixture holds a world with one Timed component, whose coroutines
 * append a word to events at the stages they reach, so a test starts one, steps frames of 1/60 s
 * and compares the list. Time passes through those steps and not by the wall clock, so even
 * real-time waits need no sleeping. Frame counts stop just short of a deadline or go slightly past
 * it, since sums of 1/60 are not exact in floating point.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace {

constexpr float kRoutineFrame = 1.0f / 60.0f;
const std::filesystem::path kMinimalScene = std::filesystem::path(NL_TEST_DATA_DIR) / "scenes" / "minimal.json";

class Timed : public platform::Component {
public:
    std::vector<std::string> events;
    bool flag = false;

    platform::Routine AfterSeconds(float s) {
        events.push_back("start");
        co_await platform::Seconds{s};
        events.push_back("game");
    }
    platform::Routine AfterReal(float s) {
        co_await platform::RealSeconds{s};
        events.push_back("real");
    }
    platform::Routine UntilFlag() {
        co_await platform::WaitUntil{[this] { return flag; }};
        events.push_back("flag");
    }
    platform::Routine Child() {
        co_await platform::NextFrame{};
        events.push_back("child");
    }
    platform::Routine Parent() {
        co_await Child();
        events.push_back("parent");
    }
    platform::Routine Throws() {
        co_await platform::NextFrame{};
        throw std::runtime_error("boom");
    }
    platform::Routine StopsItself() {
        co_await platform::NextFrame{};
        StopAllRoutines();
        events.push_back("after-stop");  // still runs to the next suspension
        co_await platform::NextFrame{};
        events.push_back("never");
    }
    void Ping() { events.push_back("ping"); }
};

// Invoke finds a method by its registered name, so the two that the tests invoke are listed; the
// other routines are passed to StartRoutine directly and need no entry.
NL_REGISTER_COMPONENT(Timed) {
    t.Method("Ping", &Timed::Ping);
    t.Method("AfterSeconds", &Timed::AfterSeconds);
}

struct RoutineFixture {
    // Must stay above timed, whose initializer uses it. The world owns the component, so timed
    // dangles once its object is destroyed.
    platform::World world;
    Timed* timed = world.CreateObject("T")->AddComponent<Timed>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kRoutineFrame);
    }
};

TEST(Routines, GameSecondsWaitForGameTimeAndFreezeAtScaleZero) {
    RoutineFixture f;
    f.timed->StartRoutine(f.timed->AfterSeconds(0.5f));
    EXPECT_EQ(f.timed->events, std::vector<std::string>{"start"});  // runs up to its first wait at once
    f.world.time.timeScale = 0;
    f.Frames(120);
    EXPECT_EQ(f.timed->events.size(), 1u);
    f.world.time.timeScale = 1;
    // 29 frames make 0.483 s, short of the 0.5 s wait, and two more make 0.517 s. Had the 120
    // frozen frames counted, the wait would have ended long before.
    f.Frames(29);
    EXPECT_EQ(f.timed->events.size(), 1u);
    f.Frames(2);
    EXPECT_EQ(f.timed->events.back(), "game");
}

TEST(Routines, RealSecondsIgnoreTimeScale) {
    RoutineFixture f;
    f.world.time.timeScale = 0;
    f.timed->StartRoutine(f.timed->AfterReal(0.25f));
    // 16 frames give 0.267 s, one frame more than 0.25 s needs, while game time stands still.
    f.Frames(16);
    EXPECT_EQ(f.timed->events, std::vector<std::string>{"real"});
}

TEST(Routines, ZeroWaitStillLastsOneFrame) {
    RoutineFixture f;
    f.timed->StartRoutine(f.timed->AfterSeconds(0));
    EXPECT_EQ(f.timed->events.size(), 1u);
    f.Frames(1);
    EXPECT_EQ(f.timed->events.back(), "game");
}

TEST(Routines, WaitUntilAndNestedRoutines) {
    RoutineFixture f;
    f.timed->StartRoutine(f.timed->UntilFlag());
    f.timed->StartRoutine(f.timed->Parent());
    // Child waits one frame and Parent goes on after it; UntilFlag was started first but still
    // waits because flag is false.
    f.Frames(3);
    EXPECT_EQ(f.timed->events, (std::vector<std::string>{"child", "parent"}));
    f.timed->flag = true;
    f.Frames(1);
    EXPECT_EQ(f.timed->events.back(), "flag");
}

TEST(Routines, StopWithOwnerDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(RoutineFixture&)> act;
    };
    const Case cases[] = {
        {"component disabled", [](RoutineFixture& f) { f.timed->SetEnabled(false); }},
        {"object deactivated", [](RoutineFixture& f) { f.timed->gameObject().SetActive(false); }},
        {"object destroyed", [](RoutineFixture& f) { f.world.Destroy(&f.timed->gameObject()); }},
        {"scene unloaded",
         [](RoutineFixture& f) { f.world.LoadSceneFile(kMinimalScene); }},
    };
    for (const Case& c : cases) {
        RoutineFixture f;
        // The Ref tests false once the component is gone, which separates the destroyed cases from
        // the disabled ones; reading f.timed there would touch a dead object.
        platform::Ref<Timed> ref = f.timed;
        f.timed->StartRoutine(f.timed->AfterSeconds(0.1f));
        c.act(f);
        // 30 frames are 0.5 s, five times the wait, so a surviving routine would have added "game"
        // and made the size 2.
        f.Frames(30);
        if (ref) {
            EXPECT_EQ(ref->events.size(), 1u) << c.name;
            if (!ref->isActiveAndEnabled()) {
                ref->gameObject().SetActive(true);
                ref->SetEnabled(true);
                f.Frames(30);
                EXPECT_EQ(ref->events.size(), 1u) << c.name << ": a stopped routine never resumes";
            }
        }
        EXPECT_EQ(f.world.routines().count(), 0) << c.name;
    }
}

TEST(Routines, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    RoutineFixture f;
    platform::log::LogCapture log;
    f.timed->StartRoutine(f.timed->Throws());
    // Started after the throwing routine and due after three frames, so it shows that the
    // exception did not stop the others.
    f.timed->StartRoutine(f.timed->AfterSeconds(0.05f));
    f.Frames(10);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "boom"));
    EXPECT_EQ(f.timed->events.back(), "game");
}

TEST(Routines, RoutineStoppingItselfFinishesItsStepSafely) {
    RoutineFixture f;
    f.timed->StartRoutine(f.timed->StopsItself());
    f.Frames(5);
    EXPECT_EQ(f.timed->events, std::vector<std::string>{"after-stop"});
    EXPECT_EQ(f.world.routines().count(), 0);
}

TEST(Invoke, CallsRegisteredMethodAfterDelay) {
    RoutineFixture f;
    f.timed->Invoke("Ping", 0.5f);
    EXPECT_TRUE(f.timed->IsInvoking("Ping"));
    f.Frames(29);
    EXPECT_TRUE(f.timed->events.empty());
    f.Frames(2);
    EXPECT_EQ(f.timed->events, std::vector<std::string>{"ping"});
    EXPECT_FALSE(f.timed->IsInvoking("Ping"));
}

TEST(Invoke, RoutineMethodsStartAsRoutinesAndCancelWorks) {
    RoutineFixture f;
    platform::log::LogCapture log;
    f.timed->Invoke("AfterSeconds", 0);
    f.timed->Invoke("Ping", 0.1f);
    f.timed->CancelInvoke("Ping");
    // An unknown name is reported in the log; nothing is thrown to the caller.
    f.timed->Invoke("NoSuchMethod", 0);
    f.Frames(3);
    // The missing argument reads as 0 s; Ping was cancelled.
    EXPECT_EQ(f.timed->events, (std::vector<std::string>{"start", "game"}));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "has no method 'NoSuchMethod'"));
}

TEST(MainThreadQueue, PostedCallbacksRunAtTheNextFrame) {
    RoutineFixture f;
    int ran = 0;
    std::thread worker([&] { f.world.mainThread.Post([&] { ++ran; }); });
    // After the join the callback is surely queued. A plain int is enough for ran, because the
    // increment happens inside Step on this thread.
    worker.join();
    EXPECT_EQ(ran, 0);
    f.Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST(FixedStep, RunsFiftyTimesPerGameSecondAndNotAtScaleZero) {
    struct Counter : platform::Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    platform::World world;
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    // 60 frames are one game second, hence 50 fixed steps; the tolerance of 1 allows for rounding
    // at the last one.
    for (int i = 0; i < 60; ++i) world.Step(kRoutineFrame);
    EXPECT_NEAR(c->fixed, 50, 1);
    world.time.timeScale = 0;
    const int before = c->fixed;
    for (int i = 0; i < 60; ++i) world.Step(kRoutineFrame);
    EXPECT_EQ(c->fixed, before);
}

}  // namespace
