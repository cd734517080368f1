// Mission steps reacting to their zones and to use, on the hands fixture
// (tests/data/story/hands.json): who may fire a zone, that it fires once,
// the zone switches, the fire, and the story book at start.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "night/FollowPlayerRoot.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "story/GameManager.h"
#include "story/MissionText.h"
#include "story/PickController.h"
#include "story/StoryScene.h"

namespace {

using platform::Vec3;
using platform::log::Level;
using storytest::StoryScene;

constexpr const char* kMissionTextFixture = "hands.json";

// A zone that has fired switches its own collider off, so the enabled flag tells whether it can
// still fire.
bool ZoneArmed(StoryScene& s, const std::string& zone) {
    return s.Get<platform::BoxCollider>(zone).enabled();
}
// Aims first, because the pick button takes what the camera looks at. A failed ASSERT leaves only
// this helper, not the calling test, which would go on without the ball.
void CarryBall(StoryScene& s) {
    s.Aim("Ball");
    s.Tap("PickButton");
    ASSERT_EQ(s.Get<PickController>("Player").savedItem.get(), &s.Object("Ball"));
}

TEST(StoryZones, APlayerZoneIgnoresTheBabyAndFiresOnceForThePlayer) {
    StoryScene s(kMissionTextFixture);
    platform::log::LogCapture log;
    // The baby tumbles into the zone first.
    s.Get<platform::Rigidbody>("BabyBody").MovePosition({10, 0.5f, 0});
    s.Run(0.5);
    // Makes sure the baby really reached the zone. Otherwise the checks that nothing fired would
    // pass for the wrong reason.
    ASSERT_NEAR(s.Object("BabyBody").transform().position().x, 10, 0.3);
    EXPECT_TRUE(ZoneArmed(s, "ZonePlayer"));
    EXPECT_FALSE(s.Shown("ZoneShown"));
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 0);

    s.Place({10, 0, 0.5f});
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 1);
    EXPECT_FALSE(ZoneArmed(s, "ZonePlayer"));
    EXPECT_TRUE(s.Shown("ZoneShown"));
    EXPECT_FALSE(s.Shown("ZoneHidden"));
    EXPECT_EQ(s.MissionEntry(), "m_zone");

    // Out and in again: the zone is spent.
    s.Place({0, 0, 0});
    s.Place({10, 0, 0});
    // The count covers the whole test, so it stays at 1 only if the second visit logged nothing.
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 1);
}

// A zone that any collider fires: the player walking in or a thrown item.
struct AnyoneCase {
    const char* name;
    bool throwBall;
    friend void PrintTo(const AnyoneCase& c, std::ostream* os) { *os << c.name; }
};

class ZoneForAnyone : public ::testing::TestWithParam<AnyoneCase> {};

// Both ways in must give the same result. The log says "Player enter" for the thrown ball too, so
// that message does not tell who fired the zone.
TEST_P(ZoneForAnyone, FiresAtOnceAndSwitchesItselfOff) {
    const AnyoneCase c = GetParam();
    StoryScene s(kMissionTextFixture);
    platform::log::LogCapture log;
    if (c.throwBall) {
        CarryBall(s);
        // The default yaw of 0 faces along +z, toward the zone, so the throw carries the ball in
        // while the player stays outside and can't fire it.
        s.Place({10, 0, 3.8f});  // just short of the zone, facing it
        ASSERT_TRUE(ZoneArmed(s, "ZoneAny"));
        s.Tap("DropButton");
        // Ends as soon as the zone goes off, so the ball's position is read close to the moment of
        // entry and not after it has rolled on.
        ASSERT_TRUE(s.RunUntil([&] { return !ZoneArmed(s, "ZoneAny"); }, 2));
        EXPECT_GT(s.Object("Ball").transform().position().z, 4.8f);  // its edge is in
    } else {
        s.Place({10, 0, 6});
    }
    EXPECT_FALSE(ZoneArmed(s, "ZoneAny"));
    EXPECT_TRUE(s.Shown("AnyShown"));
    EXPECT_EQ(s.MissionEntry(), "m_any");
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Story, ZoneForAnyone,
                         ::testing::Values(AnyoneCase{"player", false},
                                           AnyoneCase{"thrownItem", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zone that throws what the player carries; with empty hands only its text changes.
struct DropZoneCase {
    const char* name;
    bool carry;
    friend void PrintTo(const DropZoneCase& c, std::ostream* os) { *os << c.name; }
};

class DropZone : public ::testing::TestWithParam<DropZoneCase> {};

// The text changes and the hands end up empty in both cases; the sound and the throw need a
// carried item.
TEST_P(DropZone, ThrowsTheCarriedItemAndShowsItsText) {
    const DropZoneCase c = GetParam();
    StoryScene s(kMissionTextFixture);
    if (c.carry) CarryBall(s);
    // Picking the ball up may have started this sound. Stopping it makes sure that any sound heard
    // below comes from the throw.
    s.Get<platform::audio::AudioSource>("ItemSound").Stop();
    s.Place({10, 0, -6});
    EXPECT_EQ(s.MissionEntry(), "m_drop");
    EXPECT_EQ(s.Get<PickController>("Player").savedItem.get(), nullptr);
    EXPECT_EQ(s.Get<platform::audio::AudioSource>("ItemSound").isPlaying(), c.carry);
    platform::GameObject& ball = s.Object("Ball");
    // The ball must be on the interactable layer after the throw so it can be picked up again.
    // With empty hands it simply never left it.
    EXPECT_EQ(ball.layer, PickController::kInteractableLayer);
    if (c.carry) {
        // Without a parent the ball moves by its own physics and no longer follows the player.
        EXPECT_EQ(ball.transform().parent(), nullptr);
        s.Frames(2);
        EXPECT_GT(s.Get<platform::Rigidbody>("Ball").velocity().z, 1.0f);  // thrown forward
    }
}

INSTANTIATE_TEST_SUITE_P(Story, DropZone,
                         ::testing::Values(DropZoneCase{"carrying", true},
                                           DropZoneCase{"emptyHands", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The zone neither fires nor spends itself, so its collider stays on. The text is still
// cutscene_0, since StoryScene starts each scene at level 0.
TEST(StoryZones, AZoneWithoutARecordDoesNothing) {
    StoryScene s(kMissionTextFixture);
    platform::log::LogCapture log;
    s.Place({-10, 0, 0});
    EXPECT_TRUE(ZoneArmed(s, "ZoneBare"));
    EXPECT_FALSE(s.Shown("BareShown"));
    EXPECT_EQ(s.MissionEntry(), "cutscene_0");
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 0);
}

// The controls and the text change on entry, but the fire, the gas and the win wait for the timer.
// Place has already run three frames, so the two checks fall slightly after 2.8 s and 3.1 s.
TEST(StoryZones, TheFireZonePutsTheFireOutAndWinsThreeSecondsLater) {
    StoryScene s(kMissionTextFixture);
    GameManager& gm = s.Get<GameManager>("GameManager");
    s.Place({-10, 0, 6});
    EXPECT_FALSE(s.Shown("Controls"));
    EXPECT_EQ(s.MissionEntry(), "m_fire");
    s.Run(2.8);
    EXPECT_TRUE(s.Shown("Fire"));
    EXPECT_FALSE(gm.winBool);
    s.Run(0.3);
    EXPECT_FALSE(s.Shown("Fire"));
    EXPECT_FALSE(s.Shown("Gas"));
    EXPECT_TRUE(gm.winBool);
}

// The zone switches that start one of the story manager's staged effects.
struct EffectCase {
    const char* name;
    // Used directly as a key in the zone's JSON, so it must match the switch's name exactly.
    const char* sw;     // the DestinationController switch set on the zone
    const char* shown;  // what the effect shows ("" for none)
    const char* sound;  // what it plays ("" for none)
    friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

class EffectZone : public ::testing::TestWithParam<EffectCase> {};

// Builds a zone with a single switch set, so whatever starts on entry can only come from that
// switch.
TEST_P(EffectZone, ThePlayerEnteringStartsTheEffect) {
    const EffectCase c = GetParam();
    StoryScene s(kMissionTextFixture, [&](platform::data::Json& scene) {
        for (auto& top : scene["objects"]) {
            if (top["name"] == "Level")
                top["children"].push_back(
                    {{"name", "ZoneFx"},
                     {"layer", 2},
                     {"position", {-10, 1, -6}},
                     {"components",
                      {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                       {{"type", "DestinationController"}, {"playerTrigger", true}, {c.sw, true}},
                       {{"type", "MissionText"}, {"missionText", "m_fx"}}}}});
            // Component 0 of this object must be the manager itself. The references point by id to
            // the toy and the sound source added below.
            if (top["name"] == "GameManager") {
                top["components"][0]["appearToy"] = {{"ref", "toyFx"}};
                top["components"][0]["horrorSound"] = {{"ref", "horror_s"}};
            }
        }
        // Added after the loop, because growing the array while iterating over it would invalidate
        // the loop's iterators. The zone above goes into the children of Level, which is a
        // different array.
        scene["objects"].push_back({{"id", "toyFx"}, {"name", "ToyFx"}, {"active", false}});
        scene["objects"].push_back({{"name", "HorrorSound"},
                                    {"components",
                                     {{{"type", "AudioSource"},
                                       {"id", "horror_s"},
                                       {"clip", "scare"},
                                       {"playOnAwake", false}}}}});
    });
    s.Place({-10, 0, -6});
    EXPECT_FALSE(s.Shown("Controls"));
    EXPECT_EQ(s.MissionEntry(), "m_fx");
    if (*c.shown) {
        EXPECT_TRUE(s.Shown(c.shown));
    }
    if (*c.sound) {
        EXPECT_TRUE(s.Get<platform::audio::AudioSource>(c.sound).isPlaying());
    }
    s.Run(3.2);  // both effects give the controls back within 3 s
    EXPECT_TRUE(s.Shown("Controls"));
}

INSTANTIATE_TEST_SUITE_P(Story, EffectZone,
                         ::testing::Values(EffectCase{"toy", "appearToy", "ToyFx", ""},
                                           EffectCase{"scare", "horrorEffect", "", "HorrorSound"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Use and entry are separate ways into a step. Use applies the show and hide lists but leaves the
// collider on, so the player can still fire the zone by walking in later.
TEST(StoryZones, UsingAStepAppliesItsListsWithoutSpendingItsZone) {
    StoryScene s(kMissionTextFixture);
    platform::log::LogCapture log;
    s.Frames(2);
    s.Get<MissionText>("ZonePlayer").OnInteractItem();
    EXPECT_TRUE(s.Shown("ZoneShown"));
    EXPECT_FALSE(s.Shown("ZoneHidden"));
    EXPECT_TRUE(ZoneArmed(s, "ZonePlayer"));
    EXPECT_EQ(s.MissionEntry(), "cutscene_0");  // updateText is not set
    EXPECT_EQ(log.Count(Level::Info, "Player enter"), 0);
}

// A step with storyMission opens the book when it starts; others do not.
class StoryBookStep : public ::testing::TestWithParam<bool> {};

// The height of the camera root tells whether the book is open: the scene sets 1.5, and opening
// the book lowers it to 1.2.
TEST_P(StoryBookStep, OpensTheBookWhenItStarts) {
    const bool storyMission = GetParam();
    StoryScene s(kMissionTextFixture, [&](platform::data::Json& scene) {
        // Added before the loop below starts, so the array doesn't grow while it is being walked.
        scene["objects"].push_back({{"name", "CameraRoot"},
                                    {"components",
                                     {{{"type", "FollowPlayerRoot"},
                                       {"firstPerson", {{"ref", "player"}}},
                                       {"offset", {0, 1.5, 0}}}}}});
        for (auto& top : scene["objects"])
            if (top["name"] == "Level")
                top["children"].push_back(
                    {{"name", "BookStep"},
                     {"components",
                      {{{"type", "DestinationController"}, {"storyMission", storyMission}},
                       {{"type", "MissionText"}}}}});
    });
    s.Frames(2);
    EXPECT_FLOAT_EQ(s.Get<FollowPlayerRoot>("CameraRoot").offset.y, storyMission ? 1.2f : 1.5f);
}

// Runs the test with false and true, so a step that always opened the book would fail the first
// run.
INSTANTIATE_TEST_SUITE_P(Story, StoryBookStep, ::testing::Bool());

}  // namespace
