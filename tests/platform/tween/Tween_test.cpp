/*
 * Checks tweens end to end: each test makes them on a World, steps frames of 1/8 s through
 * TweenAdvance and compares the driven value, the callback counts and the handle's state.
 * TweenTest supplies the world and a Box object to animate, and the parameterized suites derive
 * from it to run tables of loop types, start and end values, rotation modes and bad numbers. Most
 * curves are set to Linear so that the expected value can be read off the elapsed time. Callbacks
 * capture locals by reference, so those locals must live as long as the world is being stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;
using namespace platform::tween;

namespace {

// A power of two, so sums of steps are exact and times land on pass ends.
constexpr float kTweenDt = 0.125f;

// Turns seconds into whole frames, so 0.5 becomes 4 steps. A time that is no multiple of 0.125 is
// rounded to the nearest frame: 0.3 would run 2 steps, or 0.25 s.
void TweenAdvance(World& w, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kTweenDt)); i < n; ++i) w.Step(kTweenDt);
}

class TweenTest : public ::testing::Test {
protected:
    // Asks the world for its TweenSystem before a test makes its first tween, then creates the
    // target. The world owns box, and must be declared before it because members are built in that
    // order.
    TweenTest() {
        world.Facility<TweenSystem>();
        box = world.CreateObject("Box");
    }
    Transform& t() { return box->transform(); }

    World world;
    GameObject* box;
};

TEST_F(TweenTest, MoveIsHalfwayAtHalfTimeAndLandsExactlyAtTheEnd) {
    t().SetPosition({1, 2, 3});
    int completed = 0, updates = 0;
    Tween tw = Tween::Move(world, t(), {0.3f, -7.1f, 9.7f}, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] { ++updates; })
                   .OnComplete([&] { ++completed; });
    TweenAdvance(world, 0.5f);
    // Halfway between start and target: (1 + 0.3) / 2 = 0.65 and (2 - 7.1) / 2 = -2.55.
    EXPECT_NEAR(t().position().x, 0.65f, 1e-5f);
    EXPECT_NEAR(t().position().y, -2.55f, 1e-5f);
    EXPECT_TRUE(tw.IsActive());
    TweenAdvance(world, 0.5f);
    // Compared without a tolerance: the last write must be the target itself, since interpolating
    // to 9.7 could miss it by a rounding error.
    EXPECT_EQ(t().position(), Vec3(0.3f, -7.1f, 9.7f));
    EXPECT_EQ(completed, 1);
    // One update per frame including the last: 1 s / 0.125 s = 8.
    EXPECT_EQ(updates, 8);
    EXPECT_FALSE(tw.IsActive());
    TweenAdvance(world, 1.0f);
    EXPECT_EQ(completed, 1);
}

// A tween made during a frame (here by a routine-like component's Update) does
// not count that frame, so it lands exactly its duration after it was made.
class Starter : public Component {
public:
    float duration = 0.5f;
    // Must be set before the first frame, because the tween's setter writes through it.
    float* value = nullptr;
    bool done = false;
    // Game times of creation and completion. A negative madeAt means that no tween exists yet,
    // which lets Update make just one.
    double madeAt = -1, endedAt = -1;
    void Update() override {
        if (madeAt >= 0) return;
        madeAt = world().time.time;
        Tween::Value(world(), 0, 1, duration, [this](float v) { *value = v; }).SetEase(Ease::Linear).OnComplete([this] {
            endedAt = world().time.time;
        });
    }
};

TEST_F(TweenTest, ATweenMadeMidFrameEndsItsDurationLater) {
    float v = -1;
    auto* s = box->AddComponent<Starter>();
    s->value = &v;
    TweenAdvance(world, 2 * kTweenDt);
    // The first frame makes the tween and the second is the first to count, so progress is 0.125 /
    // 0.5 = 0.25. Counting the creation frame as well would give 0.5.
    EXPECT_FLOAT_EQ(v, kTweenDt / 0.5f);
    TweenAdvance(world, 1.0f);
    EXPECT_DOUBLE_EQ(s->endedAt - s->madeAt, 0.5);
}

// One way of looping a 0-to-1 tween whose passes last 1 s each. A loops value of -1 means endless;
// final is then not compared, and stepCompletes counts the passes ended by the last sample.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<float, float>> samples;  // (time, value) while running
    float final;                                   // after the last pass (or at the last sample when endless)
    int stepCompletes;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PassesFollowTheLoopType) {
    const LoopCase& c = GetParam();
    float v = 0;
    int steps = 0, completes = 0;
    Tween tw = Tween::Value(world, 0, 1, 1.0f, [&](float x) { v = x; })
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    float now = 0;
    for (auto [time, expected] : c.samples) {
        // Sample times are measured from the start while TweenAdvance takes a span, so only the
        // difference to the previous sample is stepped.
        TweenAdvance(world, time - now);
        now = time;
        EXPECT_NEAR(v, expected, 1e-5f) << "at " << time;
    }
    if (c.loops > 0) {
        // With passes of 1 s, loops is also the total length in seconds. Restart, for example,
        // runs 3 - 2.75 + 2 = 2.25 s more, which leaves 2 s after the end in which a second
        // completion or a late write would show up.
        TweenAdvance(world, static_cast<float>(c.loops) - now + 2.0f);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(v, c.final);
    } else {
        EXPECT_TRUE(tw.IsActive());
        EXPECT_EQ(completes, 0);
    }
    EXPECT_EQ(steps, c.stepCompletes);
}

// At 1.25 s, a quarter into the second pass, Restart gives 0.25 and Yoyo gives 1 - 0.25 = 0.75.
// Incremental adds the finished passes, so 2.25 s gives 2.25. The endless cases stop at 10.5 s or
// pass through it, with 10 passes done.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, 3, {{0.5f, 0.5f}, {1.25f, 0.25f}, {2.75f, 0.75f}}, 1.0f, 3},
        LoopCase{"YoyoOdd", LoopType::Yoyo, 3, {{0.5f, 0.5f}, {1.25f, 0.75f}, {2.25f, 0.25f}}, 1.0f, 3},
        // An even number of back-and-forth passes ends where it began.
        LoopCase{"YoyoEven", LoopType::Yoyo, 20, {{1.0f, 1.0f}, {1.5f, 0.5f}}, 0.0f, 20},
        LoopCase{"Incremental", LoopType::Incremental, 3, {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.25f, 2.25f}}, 3.0f, 3},
        LoopCase{"EndlessRestart", LoopType::Restart, -1, {{10.5f, 0.5f}}, 0, 10},
        LoopCase{"EndlessYoyo", LoopType::Yoyo, -1, {{9.25f, 0.75f}, {10.5f, 0.5f}}, 0, 10},
        LoopCase{"EndlessIncremental", LoopType::Incremental, -1, {{10.5f, 10.5f}}, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoPlaysTheCurveBackwardsOnTheWayBack) {
    float v = 0;
    Tween::Value(world, 0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    TweenAdvance(world, 0.25f);
    // InQuad squares the progress: 0.25 * 0.25 = 0.0625. Going back it reads 0.75 * 0.75 = 0.5625,
    // whereas easing the return trip afresh would give 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(v, 0.0625f, 1e-6f);
    TweenAdvance(world, 1.0f);  // 0.25 s into the way back: the forward curve at 0.75
    EXPECT_NEAR(v, 0.5625f, 1e-6f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
    t().SetLocalScale(Vec3(1));
    Tween::Scale(world, t(), Vec3(3), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    TweenAdvance(world, 0.25f);
    EXPECT_EQ(t().localScale(), Vec3(1));
    t().SetLocalScale(Vec3(2));  // moved by something else during the delay
    TweenAdvance(world, 0.25f + 0.5f);
    // 1 s has passed, half of it delay, so the tween is halfway from 2 to 3. A start value read at
    // creation would give 2, halfway from 1 to 3.
    EXPECT_NEAR(t().localScale().x, 2.5f, 1e-6f);
    TweenAdvance(world, 0.5f);
    EXPECT_EQ(t().localScale(), Vec3(3));
}

// Where a tween starts and ends for each way of giving its values.
struct ValueCase {
    const char* name;
    // Applied to the finished Float tween before its first frame, while its start and end can
    // still be changed.
    std::function<void(Tween&)> configure;
    float atStart;  // after the first frame's write at progress 0
    float atEnd;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class TweenValues : public TweenTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValues, StartAndEnd) {
    float x = 2;
    // The getter and setter share x, so the tween overwrites the value it started from. The start
    // has to be read once and kept, or later frames would interpolate from their own output.
    Tween tw = Tween::Float(world, [&] { return x; }, [&](float v) { x = v; }, 5, 1.0f).SetEase(Ease::Linear);
    GetParam().configure(tw);
    world.Step(0);  // a zero-length frame: the tween starts and writes progress 0
    EXPECT_FLOAT_EQ(x, GetParam().atStart);
    TweenAdvance(world, 1.0f);
    EXPECT_FLOAT_EQ(x, GetParam().atEnd);
}

// With x at 2 and a target of 5, SetRelative ends at 2 + 5 = 7. From swaps the two ends, so the
// value jumps to 5, or to 7 when relative, and returns to 2. From with a number replaces just the
// start.
INSTANTIATE_TEST_SUITE_P(
    Variants, TweenValues,
    ::testing::Values(ValueCase{"To", [](Tween&) {}, 2, 5},
                      ValueCase{"Relative", [](Tween& t) { t.SetRelative(); }, 2, 7},
                      ValueCase{"From", [](Tween& t) { t.From(); }, 5, 2},
                      ValueCase{"RelativeFrom", [](Tween& t) { t.SetRelative().From(); }, 7, 2},
                      ValueCase{"FromValue", [](Tween& t) { t.From(-1.0f); }, -1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// For the Fast modes, to is the rotation to reach; for the two AxisAdd modes it is a turn added to
// startEuler. local selects both the kind of tween and the space in which the forward vectors are
// compared.
struct RotateCase {
    const char* name;
    Vec3 startEuler;
    Vec3 to;
    RotateMode mode;
    bool local;
    Vec3 halfwayForward;
    Vec3 endForward;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class TweenRotate : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotate, FollowsTheRotateMode) {
    const RotateCase& c = GetParam();
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetEulerAngles({0, 90, 0});  // local and world differ
    // Parented before the start rotation is set, because the same angles mean a different facing
    // once the parent's 90° yaw lies between local and world space.
    t().SetParent(&parent->transform(), false);
    if (c.local) t().SetLocalEulerAngles(c.startEuler);
    else t().SetEulerAngles(c.startEuler);
    if (c.local) Tween::LocalRotate(world, t(), c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    else Tween::Rotate(world, t(), c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    // Directions are compared rather than angles, since several sets of Euler angles describe one
    // rotation, such as a yaw of 360° and one of 0°.
    auto forward = [&] {
        return c.local ? t().localRotation() * math::kForward : t().forward();
    };
    TweenAdvance(world, 0.5f);
    const Vec3 half = forward();
    EXPECT_NEAR(half.x, c.halfwayForward.x, 1e-4f);
    EXPECT_NEAR(half.y, c.halfwayForward.y, 1e-4f);
    EXPECT_NEAR(half.z, c.halfwayForward.z, 1e-4f);
    TweenAdvance(world, 0.5f);
    const Vec3 end = forward();
    EXPECT_NEAR(end.x, c.endForward.x, 1e-4f);
    EXPECT_NEAR(end.y, c.endForward.y, 1e-4f);
    EXPECT_NEAR(end.z, c.endForward.z, 1e-4f);
}

// Sine and cosine of 45°, about 0.7071: the two nonzero parts of a forward vector halfway through
// a 90° swing.
const float kS = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Modes, TweenRotate,
    ::testing::Values(
        // 350° → 10° the short way passes through 0°, not 180°.
        RotateCase{"FastTakesTheShortWay", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, false, {0, 0, 1},
                   {std::sin(glm::radians(10.0f)), 0, std::cos(glm::radians(10.0f))}},
        // 0° → 360° as numbers: a whole turn, facing backwards halfway.
        RotateCase{"BeyondTurnsAsNumbers", {0, 0, 0}, {0, 360, 0}, RotateMode::FastBeyond360, false, {0, 0, -1},
                   {0, 0, 1}},
        RotateCase{"FastLocal", {0, 0, 0}, {0, 90, 0}, RotateMode::Fast, true, {kS, 0, kS}, {1, 0, 0}},
        // Rolled 90° about its forward axis, the object's own up is the world's
        // -X: a yaw about world up swings forward sideways, one about its own up
        // swings it vertically.
        RotateCase{"AddAboutWorldAxes", {0, 0, 90}, {0, 90, 0}, RotateMode::WorldAxisAdd, true, {kS, 0, kS},
                   {1, 0, 0}},
        RotateCase{"AddAboutLocalAxes", {0, 0, 90}, {0, 90, 0}, RotateMode::LocalAxisAdd, true, {0, kS, kS},
                   {0, 1, 0}},
        RotateCase{"AddNothing", {0, 40, 0}, {0, 0, 0}, RotateMode::WorldAxisAdd, false,
                   {std::sin(glm::radians(40.0f)), 0, std::cos(glm::radians(40.0f))},
                   {std::sin(glm::radians(40.0f)), 0, std::cos(glm::radians(40.0f))}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    Tween::Rotate(world, t(), {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // Three passes of 0.5 s finish after 1.5 s, each adding 90° to where the previous one stopped.
    // Restarting from the first angle would end at 90°, with forward.x at +1.
    TweenAdvance(world, 2.0f);
    EXPECT_NEAR(t().forward().x, -1, 1e-4f);  // 270°
    EXPECT_NEAR(t().forward().z, 0, 1e-4f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* other = world.CreateObject("Other");
    int completes = 0;
    Tween::Move(world, t(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Tween::Scale(world, t(), Vec3(3), 1.0f).SetEase(Ease::Linear);
    Tween::Move(world, other->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    TweenAdvance(world, 0.5f);
    // Naming the object also finds tweens made on its transform: the move and the scale count as
    // 2, and the other object's move is left alone.
    EXPECT_EQ(Tween::Kill(world, *box), 2);
    TweenAdvance(world, 1.0f);
    // A plain kill leaves values where they are: position halfway from 0 to 4 and scale halfway
    // from 1 to 3, with no completion reported.
    EXPECT_FLOAT_EQ(t().position().x, 2);
    EXPECT_FLOAT_EQ(t().localScale().x, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(other->transform().position().x, 4);
    EXPECT_FALSE(Tween::IsTweening(world, t()));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndReportsIt) {
    int completes = 0, steps = 0;
    Tween::Move(world, t(), {1, 0, 0}, 1.0f)
        .SetLoops(3, LoopType::Incremental)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    float v = 0;
    Tween::Value(world, 0, 1, 1.0f, [&](float x) { v = x; }).SetId("pulse").SetLoops(-1, LoopType::Yoyo);
    TweenAdvance(world, 0.25f);
    // Only the move is tied to this transform; the pulse has an id but no target, so it is not
    // counted.
    EXPECT_EQ(Tween::Kill(world, t(), true), 1);
    // Completing takes the loops into account: three incremental passes of 1 end at 3. OnComplete
    // fires once, but the skipped passes report no OnStepComplete.
    EXPECT_FLOAT_EQ(t().position().x, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(steps, 0);
    // An endless tween completes the pass it is in.
    EXPECT_EQ(Tween::Kill(world, "pulse", true), 1);
    EXPECT_EQ(v, 1.0f);
    TweenAdvance(world, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, ATweenStillInItsDelayCompletesFromTheCurrentValue) {
    t().SetPosition({1, 0, 0});
    Tween tw = Tween::Move(world, t(), {2, 0, 0}, 1.0f).SetRelative().SetDelay(5);
    TweenAdvance(world, 1.0f);
    // The delay has 4 s left, so no start value was read yet. Complete has to read it now: 1 plus
    // the relative 2 gives 3.
    tw.Complete();
    EXPECT_FLOAT_EQ(t().position().x, 3);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesDoNot) {
    float scaled = 0, unscaled = 0;
    Tween::Value(world, 0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween::Value(world, 0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaledTime();
    world.time.timeScale = 0;
    TweenAdvance(world, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    world.time.timeScale = 1;
    TweenAdvance(world, 0.5f);
    // Both tweens have seen 1 s of frames, but half of it passed at scale 0, so the scaled one is
    // only halfway.
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    float v = 0;
    Tween tw = Tween::Value(world, 0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    TweenAdvance(world, 0.25f);
    tw.Pause();
    TweenAdvance(world, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    // A paused tween still exists, so IsActive stays true while IsPlaying turns false. The paused
    // second does not count: 0.25 + 0.5 = 0.75 after Play.
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    TweenAdvance(world, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    log::LogCapture logs;
    int completes = 0, writes = 0;
    Tween mover = Tween::Move(world, t(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    // A lambda tween tied to a component through SetTarget.
    GameObject* holder = world.CreateObject("Holder");
    Component* owner = holder->AddComponent<Component>();
    Tween fader = Tween::Fade(world, [] { return 1.0f; }, [&](float) { ++writes; }, 0, 1.0f).SetTarget(*owner);
    TweenAdvance(world, 0.25f);
    world.Destroy(box);
    world.Destroy(holder);
    // The lambda steps first and reads the count afterwards, because the fader may still write in
    // the frame that ends with the destroys. Counting from there, further writes would be an
    // error.
    const int writesBefore = [&] { world.Step(kTweenDt); return writes; }();  // destroys run at the frame's end
    TweenAdvance(world, 1.0f);
    EXPECT_FALSE(mover.IsActive());
    EXPECT_FALSE(fader.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(TweenTest, APulseChainedThroughOnCompleteKeepsGoing) {
    float width = -1;
    int halves = 0;
    // Each half starts the opposite one when it completes. The callback takes half by reference,
    // so the function must outlive the tweens, but copies growing, a parameter that is gone by the
    // time the callback runs.
    std::function<void(bool)> half = [&](bool growing) {
        ++halves;
        Tween::Value(world, growing ? 0.0f : 10.0f, growing ? 10.0f : 0.0f, 0.5f, [&](float v) { width = v; })
            .SetEase(Ease::Linear)
            .OnComplete([&, growing] { half(!growing); });
    };
    half(true);
    TweenAdvance(world, 0.5f);
    EXPECT_EQ(width, 10.0f);
    TweenAdvance(world, 0.25f);
    EXPECT_FLOAT_EQ(width, 5.0f);
    TweenAdvance(world, 0.25f + 0.25f);
    // 1.25 s in: up until 0.5 s, down until 1 s, then a quarter second into the third half, 5 on
    // the way up. A frame lost or gained at a handover would shift this value.
    EXPECT_FLOAT_EQ(width, 5.0f);
    EXPECT_EQ(halves, 3);
}

TEST_F(TweenTest, UntiedTweensEndWithTheirSceneTiedOnesOnPersistentObjectsStay) {
    float v = 0;
    Tween untied = Tween::Value(world, 0, 1, 10.0f, [&](float x) { v = x; });
    world.DontDestroyOnLoad(box);
    Tween kept = Tween::Move(world, t(), {1, 0, 0}, 10.0f);
    GameObject* scenery = world.CreateObject("Scenery");
    Tween gone = Tween::Move(world, scenery->transform(), {1, 0, 0}, 10.0f);
    // All three last 10 s, so after 0.25 s none has finished by itself and any that ends is ended
    // by the scene load.
    TweenAdvance(world, 0.25f);
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json"));
    EXPECT_FALSE(untied.IsActive());
    EXPECT_TRUE(kept.IsActive());
    EXPECT_FALSE(gone.IsActive());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsItsTween) {
    log::LogCapture logs;
    // The null setter is accepted here, so the exception comes from OnUpdate alone. Four frames
    // follow but one log entry is expected, which shows that the first throw ended the tween.
    Tween tw = Tween::Value(world, 0, 1, 1.0f, nullptr).OnUpdate([] { throw NullReference("gone"); });
    TweenAdvance(world, 0.5f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(logs.Entries().size(), 1u);
}

// Bad numbers never reach a transform: a bad target makes no tween, a bad
// duration or delay is repaired to 0, a getter giving NaN ends the tween.
struct TweenBadCase {
    const char* name;
    std::function<Tween(World&, Transform&)> make;
    bool runs;         // a tween came into being
    Vec3 afterOneFrame;
};
void PrintTo(const TweenBadCase& c, std::ostream* os) { *os << c.name; }

class TweenBadInput : public TweenTest, public ::testing::WithParamInterface<TweenBadCase> {};

TEST_P(TweenBadInput, IsLoggedAndKeepsTheTransformSound) {
    // Must exist before make is called, since a bad target is reported while the tween is being
    // created.
    log::LogCapture logs;
    t().SetPosition({1, 1, 1});
    Tween tw = GetParam().make(world, t());
    EXPECT_EQ(tw.IsActive(), GetParam().runs);
    world.Step(kTweenDt);
    EXPECT_TRUE(math::IsFinite(t().position()));
    EXPECT_EQ(t().position(), GetParam().afterOneFrame);
    // Holds in every case: a refused tween was inactive from the start, a repaired one finishes
    // within the single frame, and a NaN getter ends its tween there.
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Entries().at(0).level, log::Level::Error);
}

// The repaired cases reach {2, 2, 2} in one frame because their duration is 0. NaNDelay passes a
// valid 0 duration so that the delay is the one fault. NaNFromGetter is active at first, as its
// getter is not read until the frame runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenBadInput,
    ::testing::Values(
        TweenBadCase{"NaNDuration", [](World& w, Transform& t) { return Tween::Move(w, t, {2, 2, 2}, NAN); }, true,
                {2, 2, 2}},
        TweenBadCase{"NegativeDuration", [](World& w, Transform& t) { return Tween::Move(w, t, {2, 2, 2}, -3); }, true,
                {2, 2, 2}},
        TweenBadCase{"InfiniteDuration", [](World& w, Transform& t) { return Tween::Move(w, t, {2, 2, 2}, INFINITY); },
                true, {2, 2, 2}},
        TweenBadCase{"NaNTarget", [](World& w, Transform& t) { return Tween::Move(w, t, {NAN, 2, 2}, 1); }, false,
                {1, 1, 1}},
        TweenBadCase{"NaNRotation", [](World& w, Transform& t) { return Tween::Rotate(w, t, {0, NAN, 0}, 1); }, false,
                {1, 1, 1}},
        TweenBadCase{"NaNDelay",
                [](World& w, Transform& t) { return Tween::Move(w, t, {2, 2, 2}, 0).SetDelay(NAN); }, true,
                {2, 2, 2}},
        TweenBadCase{"NaNFromGetter",
                [](World& w, Transform& t) {
                    // The setter outlives this function, so it keeps its own Ref by value.
                    Ref<Transform> r(t);
                    return Tween::Vector(
                        w, [] { return Vec3(NAN); }, [r](const Vec3& v) { r->SetPosition(v); }, {2, 2, 2}, 1);
                },
                true, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, AnEndlessLoopOfZeroLengthPassesDoesNotHang) {
    int steps = 0;
    Tween::Value(world, 0, 1, 0, nullptr).SetLoops(-1).OnStepComplete([&] { ++steps; });
    TweenAdvance(world, 0.5f);
    // One pass per frame: 0.5 s / 0.125 s = 4. Running passes until the frame's time is used up
    // would not end, since each uses none.
    EXPECT_EQ(steps, 4);
}

TEST_F(TweenTest, FadeStaysWithinZeroAndOneForOvershootingCurves) {
    // Started at the opposite extremes so that the first write replaces both.
    float lo = 1, hi = 0;
    Tween::Fade(world, [] { return 1.0f; }, [&](float a) {
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }, 0, 1.0f).SetEase(Ease::InOutBack);
    // The curve dips to about -0.1 early on, which would give an alpha of 1 + 0.1 = 1.1, and
    // overshoots 1 near the end, which would give a negative one. Both have to be cut off.
    TweenAdvance(world, 1.0f);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
}

}  // namespace
