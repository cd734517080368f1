/*
 * Checks the animator's state machine, its parameters and the controller files behind it by
 * stepping a small world 10 ms at a time and asking which state each layer is in. Most tests build
 * one object through a shared fixture, set parameters on its animator, run a measured stretch of
 * game time and compare state names. Parameters take effect when the world next steps, so a set is
 * followed by a step before its result is read. Tables cover the conditions, the wrong calls and
 * the malformed controllers, while the last tests load whole scene files and also look at events
 * and rig weights.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "support/Recorder.h"

using namespace platform;
using namespace platform::animation;

namespace {

// Asset paths such as "animation/page.json" are resolved against this directory, so the worlds
// here read the test data.
WorldConfig TestAssets() {
    WorldConfig config;
    config.assetsDir = NL_TEST_DATA_DIR;
    return config;
}

// One animated object whose controller is a file under tests/data/animation.
struct Animated {
    // The world owns the object and its components; the two pointers below only borrow them and
    // are good for as long as this struct lives.
    World world{TestAssets()};
    Animator* animator = nullptr;
    testsupport::Recorder* recorder = nullptr;
    explicit Animated(const std::string& controller) {
        GameObject* o = world.CreateObject("Thing");
        animator = o->AddComponent<Animator>();
        recorder = o->AddComponent<testsupport::Recorder>();  // receives animation events
        std::string error;
        animator->controller = world.Facility<AnimationSystem>().LoadController(
            world.assetsDir(), "animation/" + controller, error);
        // A constructor cannot use ASSERT, so a failed load is reported here but the test goes on
        // with a null controller.
        EXPECT_TRUE(animator->controller) << error;
    }
    // During a blend this is still the state being left; the new name appears once the blend has
    // ended.
    std::string State(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    // Runs `seconds` of game time in 10 ms frames.
    void Run(float seconds) {
        // Rounded, not truncated: 0.23f / 0.01f may land just under 23 in float arithmetic, and a
        // cast alone would then lose a frame that the timing checks count on.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.01f)); i < n; ++i)
            world.Step(0.01f);
    }
};

TEST(AnimatorTransitions, TakeTheirDurations) {
    Animated a("page.json");
    EXPECT_TRUE(a.animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // A state answers to its bare name and to its name behind the layer's.
    EXPECT_TRUE(a.animator->GetCurrentAnimatorStateInfo(0).IsName("Base.idle"));
    a.Run(0.3f);
    EXPECT_EQ(a.State(), "idle");
    a.animator->SetTrigger("pageFold");
    a.world.Step(0.01f);  // the fold starts in this frame
    EXPECT_TRUE(a.animator->IsInTransition(0));
    EXPECT_EQ(a.animator->GetNextAnimatorStateInfo(0).name, "fold");
    // The blend lasts 0.25 s; the page is "idle" until it ends.
    a.Run(0.23f);
    EXPECT_EQ(a.State(), "idle");
    // 23 frames after the starting one leave the 0.25 s blend unfinished at 0.23 s; three more
    // bring it to 0.26 s and over the end. The fold's own clock then reads 0.26 / 0.5 = 0.52.
    a.Run(0.03f);
    EXPECT_EQ(a.State(), "fold");
    EXPECT_FALSE(a.animator->IsInTransition(0));
    // The fold played on through the blend (0.25 of its 0.5 s); it finishes
    // 0.25 s later, straight into "finish" (no blend).
    EXPECT_NEAR(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.52f, 0.03f);
    // 0.26 + 0.22 = 0.48 s is just short of the fold's 0.5 s, and the next 0.03 s passes it.
    a.Run(0.22f);
    EXPECT_EQ(a.State(), "fold");
    a.Run(0.03f);
    EXPECT_EQ(a.State(), "finish");
    // Nothing leads out of "finish" by itself, so two more seconds change nothing.
    a.Run(2);
    EXPECT_EQ(a.State(), "finish");
}

TEST(AnimatorTransitions, StandStillWhilePausedAndFollowTheAnimatorSpeed) {
    Animated a("page.json");
    a.animator->SetTrigger("pageFold");
    // The trigger is already set when time stops. It must neither start a transition in the 100
    // paused frames nor be lost, because the second half of the test relies on it still being
    // there.
    a.world.time.timeScale = 0;
    a.Run(1);
    EXPECT_EQ(a.State(), "idle");
    EXPECT_FALSE(a.animator->IsInTransition(0));
    // Compared exactly: a paused state gains no time at all, not merely very little.
    EXPECT_EQ(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.world.time.timeScale = 1;
    a.animator->speed = 2;  // the 0.5 s to "finish" take half as long
    a.world.Step(0.01f);
    // At double speed 0.23 s of game time is 0.46 s for the animator, past the 0.25 s blend but
    // short of the fold's 0.5 s. Another 0.03 s makes it 0.52 s.
    a.Run(0.23f);
    EXPECT_EQ(a.State(), "fold");
    a.Run(0.03f);
    EXPECT_EQ(a.State(), "finish");
}

TEST(AnimatorTriggers, AreUsedUpOnceAndWaitUntilATransitionCanUseThem) {
    Animated a("bounce.json");
    int outings = 0;
    std::string last = a.State();
    // Steps the world itself instead of calling Run, so that the state is seen after each frame
    // and each entry into "out" is counted once, however long the stay. The last state is kept
    // between calls, so a visit spanning two of them is not counted twice.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01f)); ++i) {
            a.world.Step(0.01f);
            if (a.State() == "out" && last != "out") ++outings;
            last = a.State();
        }
    };
    a.animator->SetTrigger("go");
    a.animator->SetTrigger("go");  // setting it twice is still one trigger
    run(2);
    EXPECT_EQ(outings, 1);
    EXPECT_EQ(a.State(), "home");

    // Set while "out" cannot use it: it stays set and fires once back home.
    a.animator->SetTrigger("go");
    // Five frames are enough to be in "out"; the ASSERT matters because the next trigger has to be
    // set there for the case to mean anything.
    run(0.05f);
    ASSERT_EQ(a.State(), "out");
    a.animator->SetTrigger("go");
    run(2);
    // One outing from the first part, one from the trigger set at home and one from the trigger
    // that waited: 1 + 1 + 1 = 3.
    EXPECT_EQ(outings, 3);

    // Reset before a frame has run, so no transition ever sees the trigger and the count stays at
    // 3.
    a.animator->SetTrigger("go");
    a.animator->ResetTrigger("go");
    run(1);
    EXPECT_EQ(outings, 3);
}

// One row: what to set on a fresh animator, the layer to look at and the state expected there.
struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    int layer;
    const char* expected;
};
// Found by GoogleTest through the argument's type; without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, PickTheTransitionWhoseConditionsHold) {
    Animated a("character.json");
    GetParam().set(*a.animator);
    // State names change only at the end of a blend, so the five frames must cover the start of
    // the transition and any blend it has.
    a.Run(0.05f);
    EXPECT_EQ(a.State(GetParam().layer), GetParam().expected);
}

// The float rows pin the comparison as strict: 0.6 passes and 0.5 does not. For the integer, 3
// lies between the values that lead elsewhere and so stays in "calm". "NothingSet" also shows that
// "ground" starts out true, since false would lead to "fall".
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"NothingSet", [](Animator&) {}, 0, "Movement"},
        ConditionCase{"TriggerJumps", [](Animator& a) { a.SetTrigger("jump"); }, 0, "jump"},
        ConditionCase{"FloatAboveThreshold", [](Animator& a) { a.SetFloat("speed", 0.6f); }, 0,
                      "run"},
        ConditionCase{"FloatAtThresholdIsNotAbove", [](Animator& a) { a.SetFloat("speed", 0.5f); },
                      0, "Movement"},
        ConditionCase{"BoolFalseFromAnyState", [](Animator& a) { a.SetBool("ground", false); }, 0,
                      "fall"},
        ConditionCase{"AnyStateGoesFirst",
                      [](Animator& a) {
                          // Both ways out of "Movement" are open in the same frame, and the
                          // any-state transition is the one that decides.
                          a.SetBool("ground", false);
                          a.SetTrigger("jump");
                      },
                      0, "fall"},
        ConditionCase{"IntEquals", [](Animator& a) { a.SetInteger("mood", 1); }, 1, "happy"},
        ConditionCase{"IntLess", [](Animator& a) { a.SetInteger("mood", -2); }, 1, "cross"},
        ConditionCase{"IntGreater", [](Animator& a) { a.SetInteger("mood", 6); }, 1, "blink"},
        ConditionCase{"IntNeitherEqualNorBeyond", [](Animator& a) { a.SetInteger("mood", 3); }, 1,
                      "calm"},
        ConditionCase{"LayersAreIndependent", [](Animator& a) { a.SetInteger("mood", 1); }, 0,
                      "Movement"}));

TEST(AnimatorTransitions, JumpFallLandChainAndLoopingExitTime) {
    Animated a("character.json");
    // Landing at once: the jump plays out, passes through "fall" and lands.
    a.animator->SetTrigger("jump");
    a.Run(0.3f);
    EXPECT_EQ(a.State(), "jump");
    // "ground" is still true, so "fall" is left as soon as it is entered and is not seen at this
    // sampling point.
    a.Run(0.15f);
    EXPECT_EQ(a.State(), "land");
    a.Run(0.3f);
    EXPECT_EQ(a.State(), "Movement");

    // Leaving the ground cuts the jump short from any state, and falling
    // does not restart itself through that any-state transition.
    a.animator->SetTrigger("jump");
    a.Run(0.05f);
    a.animator->SetBool("ground", false);
    a.Run(0.05f);
    EXPECT_EQ(a.State(), "fall");
    a.Run(1.2f);
    EXPECT_EQ(a.State(), "fall");
    // More than one full length played since entry. If the any-state transition kept re-entering
    // "fall" while "ground" is false, this time would keep going back to zero.
    EXPECT_GT(a.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    a.animator->SetBool("ground", true);
    a.Run(0.05f);
    EXPECT_EQ(a.State(), "land");

    // A looping 2 s state with exit time 0.5 leaves after its first second.
    a.animator->SetInteger("mood", 6);
    a.Run(0.02f);
    ASSERT_EQ(a.State(1), "blink");
    // The condition for leaving holds from here on, yet the exit time holds the state back: at
    // 0.02 + 0.9 = 0.92 s it is still "blink", at 1.07 s the one-second mark is behind it.
    a.animator->SetInteger("mood", 0);
    a.Run(0.9f);
    EXPECT_EQ(a.State(1), "blink");
    a.Run(0.15f);
    EXPECT_EQ(a.State(1), "calm");
}

TEST(AnimatorParameters, DampedFloatConvergesWithoutOvershoot) {
    Animated a("character.json");
    float previous = 0;
    for (int i = 0; i < 60; ++i) {
        // The smoothing happens inside the call, using the time step passed in; the world is not
        // stepped in this loop. Sixty calls make one second, ten times the damping time, which is
        // why the value must end within 0.001 of its target.
        a.animator->SetFloat("speed", 1, 0.1f, 1.0f / 60);
        const float v = a.animator->GetFloat("speed");
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 1.0f);
        previous = v;
        // The sixth call completes 6 / 60 = 0.1 s.
        if (i == 5) {
            EXPECT_NEAR(v, 0.5f, 0.3f);  // a tenth of a second: partway there
        }
    }
    EXPECT_NEAR(previous, 1, 1e-3f);
    // A step of no time changes nothing; a NaN is refused and the value kept.
    a.animator->SetFloat("speed", 0, 0.1f, 0);
    EXPECT_EQ(a.animator->GetFloat("speed"), previous);
    log::LogCapture logs;
    a.animator->SetFloat("speed", NAN, 0.1f, 1.0f / 60);
    a.animator->SetFloat("speed", 0.0f / 0.0f);
    EXPECT_EQ(a.animator->GetFloat("speed"), previous);
    // Both the damped and the plain call were refused, but the complaint is logged once.
    EXPECT_EQ(logs.Entries().size(), 1u);
}

struct MisuseCase {
    const char* name;
    std::function<void(Animator&)> call;
    const char* fragment;
};
void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorMisuse : public ::testing::TestWithParam<MisuseCase> {};

// The same wrong call is made in three successive frames and must leave a single log entry, so
// that a mistake in per-frame code does not flood the log. The capture starts after the fixture is
// built, which keeps loading messages out of the count.
TEST_P(AnimatorMisuse, LogsOneErrorAndChangesNothing) {
    Animated a("page.json");
    log::LogCapture logs;
    for (int i = 0; i < 3; ++i) {
        GetParam().call(*a.animator);
        a.world.Step(0.01f);
    }
    const auto entries = logs.Entries();
    // Must stop the test on failure, as the lines below index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, log::Level::Error);
    EXPECT_NE(entries[0].message.find("Animator on 'Thing'"), std::string::npos)
        << entries[0].message;
    EXPECT_NE(entries[0].message.find(GetParam().fragment), std::string::npos)
        << entries[0].message;
    EXPECT_EQ(a.State(), "idle");
}

// Expectations inside the rows run on each of the three calls. They fix what a failed read gives
// back: 0 for a float, an empty name for a state.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorMisuse,
    ::testing::Values(
        MisuseCase{"MissingTrigger", [](Animator& a) { a.SetTrigger("pageFlip"); },
                   "no parameter named 'pageFlip'"},
        MisuseCase{"MissingFloatRead", [](Animator& a) { EXPECT_EQ(a.GetFloat("move"), 0); },
                   "no parameter named 'move'"},
        MisuseCase{"TriggerUsedAsBool", [](Animator& a) { a.SetBool("pageFold", true); },
                   "'pageFold' is a trigger, not a bool"},
        MisuseCase{"MissingState", [](Animator& a) { a.Play("finsh"); }, "no state named 'finsh'"},
        MisuseCase{"MissingLayer",
                   [](Animator& a) { EXPECT_EQ(a.GetCurrentAnimatorStateInfo(3).name, ""); },
                   "no layer 3"},
        MisuseCase{"NoController",
                   [](Animator& a) {
                       a.controller = nullptr;
                       a.SetTrigger("pageFold");
                       EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
                       std::string error;
                       // The controller is put back within the call because the test ends by
                       // expecting "idle", which an animator without one could not report.
                       a.controller = a.world().Facility<AnimationSystem>().LoadController(
                           a.world().assetsDir(), "animation/page.json", error);
                   },
                   "has no controller"}));

struct BrokenCase {
    const char* name;
    const char* json;
    const char* fragment;
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenController : public ::testing::TestWithParam<BrokenCase> {};

// The text must be well-formed JSON, since it is parsed before the controller's own checks run.
// The path is handed in as the name that has to open the error message.
TEST_P(BrokenController, IsRefusedNamingTheFileAndThePlace) {
    std::string error;
    const auto json = data::Json::parse(GetParam().json);
    EXPECT_EQ(AnimatorController::Parse(json, "animations/baby.json", error), nullptr);
    EXPECT_NE(error.find("animations/baby.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// Joins adjacent string literals into one controller, so both arguments must be literals
// themselves. Rows can refer to the trigger "t" and the float "f", and errors about the single
// layer carry the index 0.
#define LAYER(states, transitions)                                                             \
    "{\"parameters\": [{\"name\": \"t\", \"type\": \"trigger\"}, {\"name\": \"f\", \"type\": " \
    "\"float\"}], "                                                                            \
    "\"layers\": [{\"name\": \"Base\", \"states\": " states ", \"transitions\": " transitions  \
    "}]}"

// Each row is meant to be wrong in one respect, so that the fragment identifies the check that
// refused it; the misspelt key is the input under test. Rows about the layer list or its default
// state spell out their JSON, as the macro has no place for those.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenController,
    ::testing::Values(
        BrokenCase{
            "TransitionToAMissingState",
            LAYER("[{\"name\": \"a\"}]", "[{\"from\": \"a\", \"to\": \"b\", \"exitTime\": 1}]"),
            "layers[0].transitions[0].to: no state named \"b\""},
        BrokenCase{
            "ConditionOnAMissingParameter",
            LAYER("[{\"name\": \"a\"}]",
                  "[{\"from\": \"a\", \"to\": \"a\", \"conditions\": [{\"param\": \"x\"}]}]"),
            "conditions[0].param: no parameter named \"x\""},
        BrokenCase{"ModeThatDoesNotFitTheType",
                   LAYER("[{\"name\": \"a\"}]",
                         "[{\"from\": \"a\", \"to\": \"a\", \"conditions\": [{\"param\": \"f\", "
                         "\"mode\": \"true\"}]}]"),
                   "mode \"true\" does not apply to a float parameter"},
        BrokenCase{"ComparisonWithoutAValue",
                   LAYER("[{\"name\": \"a\"}]",
                         "[{\"from\": \"a\", \"to\": \"a\", \"conditions\": [{\"param\": \"f\", "
                         "\"mode\": \"greater\"}]}]"),
                   "needs a \"value\""},
        BrokenCase{
            "TransitionThatWouldAlwaysFire",
            LAYER("[{\"name\": \"a\"}, {\"name\": \"b\"}]", "[{\"from\": \"a\", \"to\": \"b\"}]"),
            "needs conditions, an exit time, or both"},
        BrokenCase{"DefaultStateMissing",
                   "{\"layers\": [{\"name\": \"Base\", \"default\": \"z\", \"states\": [{\"name\": "
                   "\"a\"}]}]}",
                   "layers[0].default: no state named \"z\""},
        BrokenCase{"ZeroDuration", LAYER("[{\"name\": \"a\", \"duration\": 0}]", "[]"),
                   "states[0].duration"},
        BrokenCase{"DuplicateState", LAYER("[{\"name\": \"a\"}, {\"name\": \"a\"}]", "[]"),
                   "a second state named \"a\""},
        BrokenCase{"UnknownKey", LAYER("[{\"name\": \"a\", \"lenght\": 2}]", "[]"),
                   "unknown key \"lenght\""},
        BrokenCase{"BlendOnATrigger",
                   LAYER("[{\"name\": \"a\", \"blend\": {\"x\": \"t\", \"y\": \"f\"}}]", "[]"),
                   "\"t\" is not a float parameter"},
        BrokenCase{"NoLayers", "{\"parameters\": []}", "a controller needs at least one layer"}));

TEST(AnimatorFiles, SceneFieldReadsTheControllerOnceAndEventsCallTheObject) {
    World world{TestAssets()};
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/animation/animated.json"));
    auto* page = world.Find("Page")->GetComponent<Animator>();
    auto* page2 = world.Find("Page2")->GetComponent<Animator>();
    ASSERT_TRUE(page && page->controller);
    // Compares pointers, not contents: both animators hold the same controller object, so a change
    // made through one would be seen by the other.
    EXPECT_EQ(page->controller, page2->controller);  // one read, shared
    EXPECT_EQ(page->controller->path, "animation/page.json");
    EXPECT_EQ(page2->speed, 2);

    // The fold's end event calls Recorder.Add(10) on the page's own object.
    auto* recorder = world.Find("Page")->GetComponent<testsupport::Recorder>();
    page->SetTrigger("pageFold");
    // One second covers the 0.5 s fold with room to spare. The event must still fire only once, as
    // a second call would make the sum 20.
    for (int i = 0; i < 100; ++i) world.Step(0.01f);
    EXPECT_EQ(page->GetCurrentAnimatorStateInfo(0).name, "finish");
    EXPECT_EQ(recorder->value, 10);

    // Rig weights: clamped, and a constraint's weight is scaled by its rig's.
    auto* aim = world.Find("Head/Aim")->GetComponent<MultiAimConstraint>();
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->weight, 1.0f);
    // The constraint's 1 times its rig's 0.5. The source's own weight of 0.25 is kept apart and
    // does not enter this product.
    EXPECT_EQ(aim->EffectiveWeight(), 0.5f);
    ASSERT_EQ(aim->sourceObjects.size(), 1u);
    EXPECT_EQ(aim->sourceObjects[0].weight, 0.25f);
    EXPECT_EQ(aim->sourceObjects[0].transform.get(), &world.Find("Page")->transform());
    auto* rig = world.Find("Head")->GetComponent<Rig>();
    ASSERT_EQ(rig->constraints().size(), 1u);
    // Clamped to 0, which switches off the constraint below it although its own weight is still 1.
    rig->weight = -3;
    EXPECT_EQ(aim->EffectiveWeight(), 0);
    // The check happens on assignment, with no step needed, and NaN becomes 0 instead of keeping
    // the old weight.
    aim->weight = NAN;
    EXPECT_EQ(aim->weight, 0);
}

// A scene whose animator names an absent controller does not load at all, and the log must give
// both the field and the file to look for.
TEST(AnimatorFiles, MissingControllerFileFailsTheLoadNamingIt) {
    World world{TestAssets()};
    log::LogCapture logs;
    EXPECT_FALSE(
        world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/animation/missing_controller.json"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "Animator.controller"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "nowhere.json"));
}

}  // namespace
