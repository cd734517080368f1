// The night manager on the cut-down night scene (tests/data/night/manager.json):
// its buttons, the tools, finishing and failing a night, the interstitial
// interval against pause, the camera tour after a recipe and leaving for
// the menu, all through the frame loop and taps on the on-screen buttons.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ads/GA_Manager.h"
#include "ads/myAdManager.h"
#include "core/GameState.h"
#include "core/Instance.h"
#include "menu/MenuManager.h"
#include "night/ManagerScene.h"
#include "night/NewModeInteractController.h"
#include "night/NewModeManager.h"
#include "night/TextController.h"
#include "night/Timer.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PersistedStore.h"
#include "rendering/MyOutLine.h"
#include "story/GameManager.h"

namespace {

using nighttest::ManagerScene;
using platform::log::Level;

// Fetches the component by its object name on every call, so a caller gets the manager of the
// scene that is current at that moment.
NewModeManager& Manager(ManagerScene& s) {
    return s.Get<NewModeManager>("NewModeManager");
}

// Aims at `thing` and uses it with the interact button.
void NightManagerUse(ManagerScene& s, const std::string& thing) {
    // Aiming has to come first: the interact button is on screen only while something usable lies
    // under the cross-hair.
    s.Aim(thing);
    // A failed ASSERT in a helper returns from the helper alone. The tap is then skipped, but the
    // calling test carries on with its next statement.
    ASSERT_TRUE(s.Shown("InteractButton")) << "nothing usable under the cross-hair at " << thing;
    s.Tap("InteractButton");
}

// ---- torch, broom, vacuum -------------------------------------------------------

TEST(NightManager, TorchButtonSwitchesTheLightOffThenOn) {
    ManagerScene s(0);
    s.Frames(2);
    // The light must be seen on before the first tap, or the check that it went off would prove
    // nothing.
    ASSERT_TRUE(s.Shown("TorchLight"));
    s.Tap("TorchButton");
    EXPECT_FALSE(Manager(s).torchOn);
    EXPECT_FALSE(s.Shown("TorchLight"));
    s.Tap("TorchButton");
    EXPECT_TRUE(Manager(s).torchOn);
    EXPECT_TRUE(s.Shown("TorchLight"));
}

TEST(NightManager, BroomPressesDuringTheSweepDoNothing) {
    ManagerScene s(0);
    NightManagerUse(s, "Broom");
    ASSERT_TRUE(s.Shown("BroomButton"));
    auto& broom = s.Get<platform::animation::Animator>("Broom");

    s.Tap("BroomButton");
    // Confirms that the second tap really lands inside the sweep. Without this, an unchanged sound
    // count could also mean that no sweep had begun.
    ASSERT_TRUE(broom.GetCurrentAnimatorStateInfo(0).IsName("DoBroom"));
    EXPECT_EQ(s.Played("item_take"), 1);
    s.Tap("BroomButton");  // still sweeping: no second sweep, no sound
    EXPECT_EQ(s.Played("item_take"), 1);

    // Waits for the animator to leave the sweep state instead of running a fixed time, so the test
    // does not depend on the length of the clip.
    ASSERT_TRUE(
        s.RunUntil([&] { return !broom.GetCurrentAnimatorStateInfo(0).IsName("DoBroom"); }));
    s.Tap("BroomButton");
    EXPECT_EQ(s.Played("item_take"), 2);
}

TEST(NightManager, VacuumButtonTwiceRunsThenStopsTheZoneAndItsSound) {
    ManagerScene s(0);
    NightManagerUse(s, "Vacuum");
    ASSERT_TRUE(s.Shown("VacuumButton"));
    // The collider and the audio source sit on the same object, and both must follow the switch
    // together.
    auto& zone = s.Get<platform::BoxCollider>("VacuumZone");
    auto& sound = s.Get<platform::audio::AudioSource>("VacuumZone");

    s.Tap("VacuumButton");
    EXPECT_TRUE(Manager(s).vacuumOn);
    EXPECT_TRUE(zone.enabled());
    EXPECT_TRUE(sound.isPlaying());
    s.Tap("VacuumButton");
    EXPECT_FALSE(Manager(s).vacuumOn);
    EXPECT_FALSE(zone.enabled());
    EXPECT_FALSE(sound.isPlaying());
}

TEST(NightManager, DroppedToolsFallFreeAndTheBroomShakesTheCamera) {
    ManagerScene s(0);
    NightManagerUse(s, "Broom");
    NightManagerUse(s, "Vacuum");
    // The vacuum is running when it is dropped, so the silence checked further down has to come
    // from the drop itself.
    s.Tap("VacuumButton");
    NewModeManager& gm = Manager(s);

    gm.DropBroom();
    gm.DropVacuum();
    for (const char* tool : {"Broom", "Vacuum"}) {
        // A dropped tool ends up without a parent, on layer 0 and moved by physics, with its
        // collider on and its animator off. The tool name is streamed into each check to tell the
        // two passes apart.
        platform::GameObject& o = s.Object(tool);
        EXPECT_EQ(o.transform().parent(), nullptr) << tool;
        EXPECT_EQ(o.layer, 0) << tool;
        EXPECT_FALSE(s.Get<platform::Rigidbody>(tool).isKinematic) << tool;
        EXPECT_TRUE(s.Get<platform::BoxCollider>(tool).enabled()) << tool;
        EXPECT_FALSE(s.Get<platform::animation::Animator>(tool).enabled()) << tool;
    }
    // Dropping does not clear the manager's pointer to the vacuum; it still refers to the same
    // object.
    EXPECT_EQ(gm.vacuum.get(), &s.Object("Vacuum"));
    EXPECT_FALSE(s.Get<platform::audio::AudioSource>("VacuumZone").isPlaying());
    EXPECT_TRUE(gm.vacuumOn);  // dropping the vacuum leaves its switch alone

    // No frame has run since the drop, so the shock gains must be set inside the drop call. They
    // are back to normal by 1.05 s.
    auto* noise = s.Get<platform::camera::VirtualCamera>("Camrig").Noise();
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->amplitudeGain, NewModeManager::kShockAmplitude);
    EXPECT_EQ(noise->frequencyGain, NewModeManager::kShockFrequency);
    s.Run(1.05);
    EXPECT_EQ(noise->amplitudeGain, NewModeManager::kNormalAmplitude);
    EXPECT_EQ(noise->frequencyGain, NewModeManager::kNormalFrequency);
}

// ---- finishing a night ----------------------------------------------------------

struct FinishCase {
    // Also becomes the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int night;
    int stored;  // saved "NightIndex" before; -1: never saved
    // The larger of the stored value and night + 1. Night 1 with 3 stored stays at 3, because 2
    // would lower it; night 3 with 3 stored gives 4.
    int storedAfter;
    const char* nextScene;
    int menuIndex;  // MenuManager::NightLevelMenuIndex afterwards
    // GoogleTest finds this by argument lookup and prints the case's name in messages instead of
    // its raw bytes.
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

class FinishingANight : public ::testing::TestWithParam<FinishCase> {};

// Follows one finished night through three stages: what changes in the same call, what holds just
// before the load, and what the loaded scene leaves in place.
TEST_P(FinishingANight, UnlocksWithoutLoweringAndLoadsWhatComesNext) {
    const FinishCase c = GetParam();
    ManagerScene s(c.night, {}, [&](platform::World& w) {
        // With -1 the key is left out of the store altogether, which is a different starting point
        // from a saved 0.
        if (c.stored >= 0) w.store().SetInt(game::keys::NightIndex, c.stored);
    });
    NightManagerUse(s, "FinishNight");

    // With its collider off, the finish object can't be hit and used a second time during the wait
    // for the load.
    EXPECT_FALSE(s.Get<platform::BoxCollider>("FinishNight").enabled());
    EXPECT_FALSE(s.Shown("NightText"));
    EXPECT_TRUE(s.Shown("Fade"));
    EXPECT_EQ(s.world().store().GetInt(game::keys::NightIndex), c.storedAfter);
    // The static night index moves on at once, not when the next scene loads. It does so even for
    // the last night, where 3 becomes 4.
    EXPECT_EQ(GameManager::nightIndex, c.night + 1);
    Manager(s).SetupNightFail();  // the countdown running out now changes nothing
    EXPECT_FALSE(s.Shown("BloodImage"));

    // The load comes about 3 s after finishing: the night is still there at 2.9 s, and the next
    // scene is up by 3.1 s.
    s.Run(2.9);
    EXPECT_EQ(s.SceneName(), ManagerScene::kNightSceneName);
    s.Run(0.2);
    EXPECT_EQ(s.SceneName(), c.nextScene);
    EXPECT_EQ(MenuManager::NightLevelMenuIndex, c.menuIndex);
    // Read again after the load, to show that starting the next scene does not write over the
    // saved progress.
    EXPECT_EQ(s.world().store().GetInt(game::keys::NightIndex), c.storedAfter);
}

// The two last-night cases differ only in whether 4 was saved already; both must end with 4 and
// lead to the menu. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Night, FinishingANight,
    ::testing::Values(
        FinishCase{"firstEverNight", 0, -1, 1, ManagerScene::kNightSceneName, 0},
        FinishCase{"replayedNightKeepsHigherProgress", 1, 3, 3, ManagerScene::kNightSceneName, 0},
        FinishCase{"lastNightUnlocksPastTheEnd", 3, 3, 4, ManagerScene::kMenuSceneName, 1},
        FinishCase{"lastNightReplayed", 3, 4, 4, ManagerScene::kMenuSceneName, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two delays follow each other here: ten seconds of burning, then the same three-second wait
// before the load as for any finished night.
TEST(NightManager, LighterWinBurnsTenSecondsWithTheCountdownHeldThenFinishes) {
    ManagerScene s(3);
    NewModeManager& gm = Manager(s);
    s.Object("BabyPosses").SetActive(true);
    gm.SetupBabyFlame();

    EXPECT_FALSE(s.Get<platform::BoxCollider>("BabyPosses").enabled());
    EXPECT_TRUE(s.Shown("Flame"));
    EXPECT_TRUE(s.Shown("BabyFlame"));
    EXPECT_FALSE(s.Shown("PlayerControls"));
    // The countdown is paused while the flame burns, so it can't run out and fail a night that is
    // already won.
    EXPECT_TRUE(s.Get<Timer>("Timer").Pause);
    EXPECT_EQ(s.Played("baby_cry"), 1);
    EXPECT_EQ(s.Played("scare"), 1);

    // The night counts as finished between 9.9 s and 10.1 s. Until then the index has to stay at
    // 3.
    s.Run(9.9);
    EXPECT_EQ(GameManager::nightIndex, 3);
    s.Run(0.2);
    EXPECT_EQ(GameManager::nightIndex, 4);
    EXPECT_EQ(s.world().store().GetInt(game::keys::NightIndex), 4);
    // Adds up to 13.2 s since the flame was lit, just past the ten seconds of burning plus three
    // of waiting.
    s.Run(3.1);
    EXPECT_EQ(s.SceneName(), ManagerScene::kMenuSceneName);
}

// ---- failing a night ------------------------------------------------------------

// The countdown can run out while something else holds the controls; the
// scare keeps them away until the same night starts again.
struct FailCase {
    const char* name;
    // Also picks the night: the door sequence is played on night 3, the dialogue on night 2.
    bool doorSequence;  // else a dialogue
    friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
};

class CountdownEnding : public ::testing::TestWithParam<FailCase> {};

TEST_P(CountdownEnding, ScaresKeepsTheControlsAwayAndReloadsTheSameNight) {
    const FailCase c = GetParam();
    ManagerScene s(c.doorSequence ? 3 : 2, [](platform::data::Json& scene) {
        // Shortens the countdown to one second before the scene is built. The Timer component has
        // to be the first one on its object, since it is reached by index.
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Timer") o["components"][0]["Duration"] = 1;
    });
    if (c.doorSequence) {
        // The door must be put in its locked state before it is used; using it then starts the
        // sequence with its own camera.
        Manager(s).SetupLockedDoor();
        NightManagerUse(s, "OuterDoor");
        ASSERT_TRUE(s.Shown("DoorCutsceneCam"));
    } else {
        NightManagerUse(s, "Baby");
        ASSERT_TRUE(s.Shown("DialoguePanel"));
    }
    // Whichever sequence is running must already hold the controls when the countdown starts, or
    // their absence later would say nothing about it.
    ASSERT_FALSE(s.Shown("PlayerControls"));
    Manager(s).StartTimer();
    ASSERT_TRUE(s.Shown("Timer"));

    // The countdown takes one second, so a limit of 3 leaves room without letting a missing scare
    // hang the test.
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("BloodImage"); }, 3));
    EXPECT_TRUE(s.Shown("CameraHorrorBaby"));
    // The door sequence has a scare of its own, so the one from the countdown is the second there
    // and the first during a dialogue.
    EXPECT_EQ(s.Played("scare"), c.doorSequence ? 2 : 1);
    // Looks after every tenth of a second up to 3.9 s, because controls handed back for a moment
    // would be missed by a single check at the end. The 0.2 s after the loop passes the reload at
    // about 4 s.
    for (int i = 0; i < 39; ++i) {  // the door sequence would have handed them back by now
        s.Run(0.1);
        ASSERT_FALSE(s.Shown("PlayerControls")) << "at " << i * 0.1 + 0.1 << " s";
    }
    EXPECT_TRUE(s.Shown("BloodImage"));  // not reloaded yet
    s.Run(0.2);
    EXPECT_EQ(s.SceneName(), ManagerScene::kNightSceneName);
    EXPECT_FALSE(s.Shown("BloodImage"));  // a fresh copy of the night
    // Failing leaves the index alone, so the reloaded scene is the same night.
    EXPECT_EQ(GameManager::nightIndex, c.doorSequence ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Night, CountdownEnding,
                         ::testing::Values(FailCase{"duringADialogue", false},
                                           FailCase{"duringTheDoorSequence", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the interstitial interval --------------------------------------------------

// A persistent holder whose ad manager reports a loaded interstitial.
void AddAdHolder(platform::World& w) {
    platform::GameObject* holder = w.CreateObject("Services");
    // The holder stays inactive until both manager fields are filled, so whatever runs on
    // activation finds them set.
    holder->SetActive(false);
    auto* instance = holder->AddComponent<Instance>();
    instance->my_AdManager = holder->AddComponent<myAdManager>();
    instance->ga_Manager = holder->AddComponent<GA_Manager>();
    holder->SetActive(true);
}

TEST(NightManager, PausingDuringTheLoadingAdPanelHoldsTheInterstitialUntilResumed) {
    ManagerScene s(
        0,
        [](platform::data::Json& scene) {
            // Cuts the interval to one second so that the panel comes up within the limit of 2
            // used below.
            for (auto& o : scene["objects"])
                if (o.value("name", "") == "NewModeManager") o["components"][0]["totalTimer"] = 1;
        },
        AddAdHolder);
    // The holder must have registered itself as the shared instance by now, since the next line
    // goes through that pointer.
    ASSERT_NE(Instance::instance.get(), nullptr);
    Instance::instance->my_AdManager->InsterstitialAdBool = true;

    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("LoadingAdPanel"); }, 2));
    EXPECT_TRUE(s.Shown("PlayerControls"));  // only the sticks are let go
    // The panel lasts two seconds of game time. One second passes before the pause and 0.8 s after
    // it, so it is still up at 1.8 s and gone at 2.1 s; the paused frames add nothing.
    s.Run(1);
    s.Tap("PauseButton");
    EXPECT_TRUE(s.Shown("PausePanel"));
    EXPECT_EQ(s.world().time.timeScale, 0);
    s.Frames(600);  // ten seconds of frames stand still
    EXPECT_TRUE(s.Shown("LoadingAdPanel"));

    Manager(s).ResumeGame();
    EXPECT_FALSE(s.Shown("PausePanel"));
    EXPECT_EQ(s.world().time.timeScale, 1);
    s.Run(0.8);
    EXPECT_TRUE(s.Shown("LoadingAdPanel"));
    s.Run(0.3);
    EXPECT_FALSE(s.Shown("LoadingAdPanel"));
}

TEST(NightManager, WithoutALoadedInterstitialTheIntervalOnlyRearms) {
    ManagerScene s(0, {}, AddAdHolder);
    NewModeManager& gm = Manager(s);
    // The field holds a point in game time, not a remaining duration, so zero is already past and
    // the interval is due on the next frame.
    gm.currentTimer = 0;
    s.Frames(1);
    EXPECT_FALSE(s.Shown("LoadingAdPanel"));
    // Rearming sets the next due time to now plus the interval. The tolerance absorbs the small
    // gap between setting it and reading the clock here.
    EXPECT_NEAR(gm.currentTimer, s.world().time.time + gm.totalTimer, 0.05);
}

// ---- the camera tour, panels and the menu ---------------------------------------

TEST(NightManager, OnlyTheFirstClosedRecipeStartsTheTourAndItsEndGivesControlsBack) {
    ManagerScene s(0);
    NewModeManager& gm = Manager(s);
    // The first call starts the tour after half a second: TourA is off at 0.45 s and on at 0.55 s.
    // The second call is ignored, and TourB is still off two seconds later.
    gm.CloseRecepie(&s.Object("TourA"));
    gm.CloseRecepie(&s.Object("TourB"));
    s.Run(0.45);
    EXPECT_FALSE(s.Shown("TourA"));
    s.Run(0.1);
    EXPECT_TRUE(s.Shown("TourA"));
    EXPECT_FALSE(s.Shown("PlayerControls"));
    s.Run(2);
    EXPECT_FALSE(s.Shown("TourB"));

    // The controls come back one second after the tour ends, not in the call itself, so they are
    // checked at 0.9 s and again at 1.1 s.
    gm.SetupCamFalse();
    s.Run(0.9);
    EXPECT_FALSE(s.Shown("PlayerControls"));
    s.Run(0.2);
    EXPECT_TRUE(s.Shown("PlayerControls"));
}

TEST(NightManager, GotoMenuFromThePauseKeepsTheTimeScaleAtZero) {
    ManagerScene s(1);
    s.Tap("PauseButton");
    ASSERT_EQ(s.world().time.timeScale, 0);
    Manager(s).GotoMenu();
    EXPECT_TRUE(s.Shown("LoadingPanel"));
    // One frame is enough for the load even though game time stands still, so leaving must not
    // wait on scaled time.
    s.Frames(1);
    EXPECT_EQ(s.SceneName(), ManagerScene::kMenuSceneName);
    EXPECT_EQ(s.world().time.timeScale, 0);
}

TEST(NightManager, PanelsOpenAndClose) {
    ManagerScene s(0);
    NewModeManager& gm = Manager(s);
    gm.OpenPanel(&s.Object("LighterRecipe"));
    EXPECT_TRUE(s.Shown("LighterRecipe"));
    gm.ClosePanel(&s.Object("LighterRecipe"));
    EXPECT_FALSE(s.Shown("LighterRecipe"));
}

// ---- dialogues ------------------------------------------------------------------

TEST(NightManager, ShowingADialogueWithNoneActiveLogsOnceAndGivesTheControlsBack) {
    // The only change to the scene is that its dialogue starts switched off, which leaves the
    // manager none to show.
    ManagerScene s(0, [](platform::data::Json& scene) {
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Dialogue1") o["active"] = false;
    });
    // Has to exist before the call, since it counts what is logged during its lifetime.
    platform::log::LogCapture log;
    Manager(s).ShowMyDialogue();
    EXPECT_TRUE(s.Shown("PlayerControls"));
    EXPECT_EQ(log.Count(Level::Error,
                        "NewModeManager on 'NewModeManager': no active Dialogue in "
                        "the scene to show"),
              1);
}

// ---- bed and oven ---------------------------------------------------------------

TEST(NightManager, BedFadeAdvancesTheMissionInTheDarkThenClears) {
    ManagerScene s(0);
    NewModeManager& gm = Manager(s);
    auto& text = *gm.textController;
    // Taken as a base so that the test doesn't depend on which mission the night begins with.
    const int before = text.nightMissionIndex;
    gm.SetupNightFade();
    EXPECT_TRUE(s.Shown("Fade"));
    // The mission moves on at about 2 s, between 1.95 s and 2.05 s, while the fade still covers
    // the screen.
    s.Run(1.95);
    EXPECT_EQ(text.nightMissionIndex, before);
    s.Run(0.1);
    EXPECT_EQ(text.nightMissionIndex, before + 1);
    // Brings the total to 4.95 s, just before the fade starts to clear; the next run ends at 6.15
    // s, past the one-second fade.
    s.Run(2.9);
    EXPECT_TRUE(s.Shown("Fade"));
    s.Run(1.2);  // HideFade at 5 s, one second of fading out
    EXPECT_FALSE(s.Shown("Fade"));
}

TEST(NightManager, TheOvenBakesForEightSecondsThenOpensAndTheMissionMovesOn) {
    ManagerScene s(1);
    NewModeManager& gm = Manager(s);
    gm.SetupMagicOven();
    ASSERT_TRUE(s.Shown("MagicOven"));
    const int before = gm.textController->nightMissionIndex;
    gm.BakeCakeInOven();
    EXPECT_EQ(s.Object("MagicOven").layer, 0);
    EXPECT_EQ(s.Played("fire_crackle"), 1);
    auto& door = s.Get<platform::animation::Animator>("OvenDoor");
    // The eight seconds are bracketed by 7.9 s, with the door still closed, and 8.1 s. The extra
    // frame after that gives the animator time to enter its open state.
    s.Run(7.9);
    EXPECT_TRUE(door.GetCurrentAnimatorStateInfo(0).IsName("closed"));
    s.Run(0.2);
    s.Frames(1);
    EXPECT_TRUE(door.GetCurrentAnimatorStateInfo(0).IsName("open"));
    EXPECT_FALSE(s.Get<MyOutLine>("MagicOven").enabled());
    // The mission advances by exactly one over the whole bake.
    EXPECT_EQ(gm.textController->nightMissionIndex, before + 1);
}

}  // namespace
