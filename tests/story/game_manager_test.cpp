// The story manager on a cut-down story scene, driven through the frame loop
// and game time: level set-up, completion and its timeline, the story book,
// pause, and leaving the scene.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FadeController.h"
#include "core/GameState.h"
#include "menu/MenuManager.h"
#include "night/FollowPlayerRoot.h"
#include "platform/app/Log.h"
#include "platform/camera/CameraNoise.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/physics/CharacterController.h"
#include "platform/storage/PersistedStore.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "support/StoryFixture.h"

namespace {

using platform::log::Level;
using testsupport::StoryFixture;

// Reads the string-table key rather than the words on screen, so checks don't depend on the
// language in use. The object and its component are used without a null check, so the scene must
// hold both.
std::string MissionEntry(StoryFixture& f) {
    return f.Object("MissionText")
        ->GetComponent<platform::localization::LocalizeStringEvent>()
        ->stringReference.entry;
}

// ---- set-up -----------------------------------------------------------------------

struct SetupCase {
    const char* name;
    int chosen;  // level index set by the menu
    bool testBool;
    // Picks the level only when testBool is set: testBoolOverrides has 2 chosen and 5 here, and
    // plays 5. The other cases leave it at 0 and must not play it for that reason.
    int levelIndexText;
    int contentCount;  // entries of `levels` kept in the scene
    int played;
    bool error;  // the scene logs why it plays another level
    friend void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }
};

class LevelSetup : public ::testing::TestWithParam<SetupCase> {};

// The expected placement grows with the level index, so a marker taken from the wrong level shows
// up at once. For level 4 the player stands at x 4, z 8, turned 40 degrees, with the camera aimed
// at yaw 60 and pitch 9.
TEST_P(LevelSetup, PlacesPlayerCameraContentAndText) {
    const SetupCase c = GetParam();
    // Has to exist before the fixture, because the level set-up runs and logs while the fixture is
    // being built.
    platform::log::LogCapture log;
    StoryFixture f(c.chosen, [&](platform::data::Json& gm) {
        gm["testBool"] = c.testBool;
        gm["levelIndexText"] = c.levelIndexText;
        // Keeps the first contentCount entries and drops the rest. The count must not exceed the
        // entries in the scene, or the start of the erased range would lie past the end.
        gm["levels"].erase(gm["levels"].begin() + c.contentCount, gm["levels"].end());
    });
    GameManager& gm = f.manager();

    // The static index holds the level really played, not the one asked for: 17 becomes 12 and -3
    // becomes 0. LevelComplete later counts on from it.
    EXPECT_EQ(GameManager::levelIndex, c.played);
    EXPECT_EQ(log.Count(Level::Info, "Load my level: " + std::to_string(c.played)), 1);
    EXPECT_EQ(log.Contains(Level::Error, "GameManager on 'GameManager'"), c.error);
    // Runs over the full level count even when the list was cut. In shortList, Level10 to Level12
    // have no entry left but must still be hidden.
    for (int i = 0; i < game::kStoryLevelCount; ++i)
        EXPECT_EQ(f.Shown("Level" + std::to_string(i)), i == c.played) << "level " << i;

    // The marker's local placement becomes the player's world placement.
    platform::Transform& player = f.Object("Player")->transform();
    EXPECT_NEAR(player.position().x, c.played, 1e-4);
    EXPECT_NEAR(player.position().z, 2.0f * c.played, 1e-4);
    // The largest yaw here is 120 degrees for level 12, below 180, so the angle needs no wrapping
    // before it is compared.
    EXPECT_NEAR(platform::math::ToEuler(player.rotation()).y, 10.0f * c.played, 1e-3);
    // If the mover is switched off to place the player, it has to be on again afterwards, or the
    // player could not walk.
    EXPECT_TRUE(f.Object("Player")->GetComponent<platform::CharacterController>()->enabled());
    EXPECT_EQ(gm.thirdPersonController->_camrigTargetYaw, 15.0f * c.played);
    EXPECT_EQ(gm.thirdPersonController->_camrigTargetPitch, 5.0f + c.played);
    EXPECT_EQ(MissionEntry(f), "cutscene_" + std::to_string(c.played));

    // The scene fades in over one second and the level number shows counted from 1.
    EXPECT_TRUE(gm.fadeController->fadeOut);
    f.Run(1.1);
    EXPECT_FALSE(f.Shown("Fade"));
    EXPECT_EQ(f.Object("LevelTitle")->GetComponent<platform::ui::Text>()->text,
              "Level " + std::to_string(c.played + 1));
    // The labels show the numbers in short form. std::to_string would give 0.250000 and 0.500000
    // and fail here.
    EXPECT_EQ(gm.touchText->text, "0.25");
    EXPECT_EQ(gm.smoothText->text, "0.5");
}

// With 13 entries the highest index is 12, so 17 is brought down to it. shortList shows that the
// limit follows the list and not the level constant: 10 entries remain, so 11 becomes 9.
INSTANTIATE_TEST_SUITE_P(Story, LevelSetup,
                         ::testing::Values(SetupCase{"chosen", 4, false, 0, 13, 4, false},
                                           SetupCase{"testBoolOverrides", 2, true, 5, 13, 5, false},
                                           SetupCase{"last", 12, false, 0, 13, 12, false},
                                           SetupCase{"aboveRange", 17, false, 0, 13, 12, true},
                                           SetupCase{"negative", -3, false, 0, 13, 0, true},
                                           SetupCase{"shortList", 11, false, 0, 10, 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- completion -------------------------------------------------------------------

struct CompleteCase {
    const char* name;
    int level;
    int storedLevel;
    int storedCurrency;
    int expectStoredLevel;
    int expectLevelIndex;
    bool gameComplete;
    friend void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }
};

class LevelCompletion : public ::testing::TestWithParam<CompleteCase> {};

// Stored progress only rises, while the level to play next follows the level just finished. In
// earlierLevel, finishing 3 with 7 stored keeps 7 but sets the index to 4. Both stop at 12, the
// last level.
TEST_P(LevelCompletion, ProgressCoinsAndTimeline) {
    const CompleteCase c = GetParam();
    StoryFixture f(c.level);
    auto& store = f.world().store();
    // Written after the scene has loaded, so completion must work from the store's current values:
    // in the last case, 400 coins become 600.
    store.SetInt(game::keys::LevelIndex, c.storedLevel);
    store.SetInt(game::keys::Currency, c.storedCurrency);
    GameManager& gm = f.manager();
    f.Run(1.5);  // the fade-in is over

    gm.LevelComplete();
    EXPECT_EQ(store.GetInt(game::keys::LevelIndex), c.expectStoredLevel);
    EXPECT_EQ(store.GetInt(game::keys::Currency), c.storedCurrency + 200);
    EXPECT_EQ(GameManager::levelIndex, c.expectLevelIndex);
    EXPECT_TRUE(gm.gameWin->isPlaying());
    EXPECT_FALSE(f.Shown("Controls"));

    // 2 s: the fade starts; 3 s: black; 4 s: the panel.
    f.Run(1.95);
    EXPECT_FALSE(f.Shown("Fade"));
    // The waits add up from LevelComplete: 1.95 s, 2.05 s, 3.05 s and 4.05 s. Each lands just
    // beside a step of the timeline, so changing one wait shifts every later check.
    f.Run(0.1);
    EXPECT_TRUE(f.Shown("Fade"));
    EXPECT_TRUE(gm.fadeController->fadeIn);
    f.Run(1.0);
    EXPECT_EQ(gm.fadeController->group->alpha, 1.0f);
    EXPECT_FALSE(f.Shown("LevelCompletePanel") || f.Shown("GameCompletePanel"));
    f.Run(1.0);
    EXPECT_EQ(f.Shown("GameCompletePanel"), c.gameComplete);
    EXPECT_EQ(f.Shown("LevelCompletePanel"), !c.gameComplete);
    // A static that outlives the scene. earlierLevel comes after two cases that set it to 1 and
    // expects 0, so the value must not carry over.
    EXPECT_EQ(MenuManager::NightLevelMenuIndex, c.gameComplete ? 1 : 0);
}

// last and lastFirstTime differ in stored progress, 12 against 11, yet both complete the game.
// What counts is the level played, not whether it was finished before.
INSTANTIATE_TEST_SUITE_P(Story, LevelCompletion,
                         ::testing::Values(CompleteCase{"newHighest", 5, 5, 0, 6, 6, false},
                                           CompleteCase{"last", 12, 12, 400, 12, 12, true},
                                           CompleteCase{"lastFirstTime", 12, 11, 0, 12, 12, true},
                                           CompleteCase{"earlierLevel", 3, 7, 100, 7, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Completion must count on from the level played, 5, to reach 6. Counting from the menu's choice
// of 1 would give 2.
TEST(Story, TestBoolLevelCompletesAsThatLevel) {
    StoryFixture f(1, [](platform::data::Json& gm) {
        gm["testBool"] = true;
        gm["levelIndexText"] = 5;
    });
    f.manager().LevelComplete();
    EXPECT_GE(f.world().store().GetInt(game::keys::LevelIndex), 6);
    EXPECT_EQ(GameManager::levelIndex, 6);
}

// The reward and the step to the next level happen once. Were the later calls counted, currency
// would pass 200 and the index would pass 4.
TEST(Story, SecondCompletionIsIgnored) {
    StoryFixture f(3);
    GameManager& gm = f.manager();
    gm.LevelComplete();
    f.Run(0.5);
    // A fire going out after a placement already completed the level.
    gm.SetupFireCoolAfterTime();
    gm.LevelComplete();
    EXPECT_EQ(f.world().store().GetInt(game::keys::Currency), 200);
    EXPECT_EQ(f.world().store().GetInt(game::keys::LevelIndex), 4);
    EXPECT_EQ(GameManager::levelIndex, 4);
    // The fire's own effect still takes place; only its win is ignored.
    EXPECT_FALSE(f.Shown("Fire"));
    f.Run(4.1);
    EXPECT_TRUE(f.Shown("LevelCompletePanel"));
}

// One second of the timeline passes before the pause and must still count after it. The checks
// after resuming fall at 1.95 s, 2.05 s, 3.95 s and 4.05 s of game time, on either side of the
// fade and of the panel.
TEST(Story, PauseHoldsTheCompletionTimeline) {
    StoryFixture f(2);
    GameManager& gm = f.manager();
    gm.LevelComplete();
    f.Run(1.0);
    gm.GamePause();
    EXPECT_EQ(f.world().time.timeScale, 0.0f);
    EXPECT_TRUE(f.Shown("PausePanel"));
    // Steps whole frames directly, since game time stands still at scale 0 and a wait counted in
    // game time would never end.
    for (int i = 0; i < 600; ++i) f.world().Step(StoryFixture::kFrame);  // ten real seconds
    EXPECT_FALSE(gm.fadeController->fadeIn);
    EXPECT_FALSE(f.Shown("LevelCompletePanel"));

    gm.GameResume();
    EXPECT_FALSE(f.Shown("PausePanel"));
    f.Run(0.95);
    EXPECT_FALSE(gm.fadeController->fadeIn);
    f.Run(0.1);
    EXPECT_TRUE(gm.fadeController->fadeIn);
    f.Run(1.9);
    EXPECT_FALSE(f.Shown("LevelCompletePanel"));
    f.Run(0.1);
    EXPECT_TRUE(f.Shown("LevelCompletePanel"));
}

// ---- leaving ------------------------------------------------------------------------

class Reload : public ::testing::TestWithParam<const char*> {};

// LevelComplete has already moved the index from 7 to 8, so both methods, called by name, end up
// loading level 8.
TEST_P(Reload, AfterCompletionPlaysTheNextLevel) {
    platform::log::LogCapture log;
    StoryFixture f(7);
    f.manager().LevelComplete();
    f.Run(4.1);
    f.manager().GamePause();  // leaving a paused game must not leave it paused
    platform::data::CallMethod(f.manager(), GetParam());
    EXPECT_TRUE(f.Shown("LoadingOverlay"));
    // The load takes effect in the next step, which leaves the overlay up in between. From here
    // f.manager() must be fetched again, because the earlier manager belonged to the scene that
    // was left.
    f.world().Step(StoryFixture::kFrame);

    EXPECT_EQ(f.world().activeSceneBuildIndex(), game::scenes::Story);
    EXPECT_EQ(f.world().time.timeScale, 1.0f);
    EXPECT_EQ(log.Count("Load my level: 8"), 1);
    EXPECT_TRUE(f.Shown("Level8"));
    EXPECT_FALSE(f.Shown("Level7"));
    EXPECT_FALSE(f.manager().winBool);
    EXPECT_FALSE(f.Shown("LevelCompletePanel"));
}

INSTANTIATE_TEST_SUITE_P(Story, Reload, ::testing::Values("Replay", "SetNextLevel"));

TEST(Story, GotoMenuLoadsTheMenuAtNormalSpeed) {
    StoryFixture f(0);
    f.manager().GamePause();
    f.manager().GotoMenu();
    EXPECT_TRUE(f.Shown("LoadingOverlay"));
    // Normal speed is back as soon as GotoMenu returns, before the step that changes the scene.
    EXPECT_EQ(f.world().time.timeScale, 1.0f);
    f.world().Step(StoryFixture::kFrame);
    EXPECT_EQ(f.world().activeSceneBuildIndex(), game::scenes::Menu);
}

// ---- the story book -----------------------------------------------------------------

TEST(Story, ThreePageBook) {
    platform::log::LogCapture log;
    StoryFixture f(0);
    GameManager& gm = f.manager();
    f.Run(0.5);

    std::vector<std::string> narration;
    // Notes a clip only while it plays and only if it differs from the last one noted, so calling
    // this repeatedly during one narration adds a single entry.
    auto heard = [&] {
        if (gm.storyBookSource->isPlaying() && gm.storyBookSource->clip &&
            (narration.empty() || narration.back() != gm.storyBookSource->clip->name))
            narration.push_back(gm.storyBookSource->clip->name);
    };
    auto state = [&](int page) {
        return gm.storyBookPages[page]->GetCurrentAnimatorStateInfo(0).name;
    };
    auto finished = [&](int page) { return state(page) == "finish"; };

    gm.SetStoryBook();
    EXPECT_FALSE(f.Shown("Joystick"));
    EXPECT_FALSE(f.Shown("TouchField"));
    // The open book lowers the camera root from 1.5 to 1.2; closing it has to restore 1.5, which
    // is checked at the end.
    EXPECT_FLOAT_EQ(f.world().FindObjectOfType<FollowPlayerRoot>()->offset.y, 1.2f);

    // Page 0 folds by itself one second later, with the first narration.
    f.Run(0.95);
    EXPECT_EQ(state(0), "idle");
    EXPECT_FALSE(f.Shown("StoryButton"));
    f.Run(0.1);
    heard();
    EXPECT_TRUE(f.Shown("StoryButton"));
    EXPECT_TRUE(f.Shown("Page1"));
    ASSERT_TRUE(f.RunUntil([&] { return finished(0); }));

    int presses = 0;
    // The limit of ten ends the loop if the button never goes away, so a failure shows as a wrong
    // count and not as a hang.
    while (f.Shown("StoryButton") && presses < 10) {
        // Read before the click, because this is the page the click folds and the manager's index
        // may move on with it.
        const int page = gm.storyPageIndex;
        gm.storyButton->Click();
        ++presses;
        heard();
        ASSERT_TRUE(f.RunUntil([&] { return finished(page); })) << "page " << page;
        f.world().Step(StoryFixture::kFrame);  // the manager sees the fold end
        EXPECT_FALSE(f.Shown("Page" + std::to_string(page - 1))) << "page " << page - 1;
    }
    // Page 0 folds unaided, so three pages take two presses, for pages 1 and 2.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(narration, (std::vector<std::string>{"baby_giggle", "mother_voice", "door"}));
    EXPECT_EQ(log.Count(Level::Info, "Animation is finish"), 2);
    EXPECT_EQ(log.Count(Level::Info, "stop"), 1);
    EXPECT_FALSE(gm.storyBookSource->isPlaying());

    // Control returns a second after the last fold.
    f.Run(0.9);
    EXPECT_FALSE(f.Shown("Joystick"));
    f.Run(0.15);
    EXPECT_TRUE(f.Shown("Joystick"));
    EXPECT_TRUE(f.Shown("TouchField"));
    EXPECT_FALSE(f.Shown("BookModel"));
    EXPECT_TRUE(f.Shown("StoryPlace"));
    EXPECT_FLOAT_EQ(f.world().FindObjectOfType<FollowPlayerRoot>()->offset.y, 1.5f);
    EXPECT_EQ(MissionEntry(f), "Goto the TV launch and watch TV");
}

// ---- staged effects -------------------------------------------------------------------

TEST(Story, OverlappingEffectsEndAtTheirOwnTimes) {
    // Three effects overlap, and each must keep its own timer: starting a later one may neither
    // cancel nor delay an earlier one. They end after 2, 3 and 10 seconds.
    StoryFixture f(10);
    GameManager& gm = f.manager();
    f.Run(1.5);
    gm.SetupPhoneRing(nullptr, f.Object("PhoneText"));  // ends after 10 s
    gm.SetupAppearToy();                                // after 2 s
    gm.ShowHorrorEffect();                              // after 3 s
    auto* noise = gm.horrorBabyCam->Noise();
    EXPECT_EQ(noise->amplitudeGain, 2.0f);
    EXPECT_EQ(noise->frequencyGain, 100.0f);
    EXPECT_FALSE(f.Object("Phone")->GetComponent<platform::audio::AudioSource>()->isPlaying());
    EXPECT_TRUE(f.Shown("PhoneText"));
    EXPECT_TRUE(f.Shown("Toy"));
    EXPECT_FALSE(f.Shown("Controls"));
    // One step gives a removal that waits for the end of the frame time to happen before the
    // lookup.
    f.world().Step(StoryFixture::kFrame);
    EXPECT_EQ(f.Object("BabyStandIn"), nullptr);

    f.Run(2.05);
    EXPECT_FALSE(f.Shown("Toy"));
    EXPECT_TRUE(f.Shown("Controls"));  // the toy's end brings them back
    // The controls are back at 2 s, but the camera still shakes until the scare's own end at 3 s.
    EXPECT_EQ(noise->amplitudeGain, 2.0f);
    f.Run(1.0);
    EXPECT_EQ(noise->amplitudeGain, 0.5f);
    EXPECT_EQ(noise->frequencyGain, 0.3f);
    EXPECT_TRUE(f.Shown("PhoneText"));
    f.Run(7.0);
    EXPECT_FALSE(f.Shown("PhoneText"));
    EXPECT_TRUE(f.Shown("Controls"));
}

// The stick is held when the fire hides the controls. A hidden stick may get no release, so its
// state must be cleared here, or the old input of 0.3 and 0.9 would keep the player walking.
TEST(Story, FireTurnsTheCameraAndReleasesTheControls) {
    StoryFixture f(3);
    GameManager& gm = f.manager();
    f.Run(0.5);
    platform::ui::Joystick* stick = gm.thirdPersonController->joystick.get();
    stick->pressed = true;
    stick->input = {0.3f, 0.9f};
    gm.SetupFireCool();
    EXPECT_EQ(gm.thirdPersonController->_camrigTargetYaw, 186.0f);
    EXPECT_EQ(gm.thirdPersonController->_camrigTargetPitch, 54.0f);
    EXPECT_FALSE(stick->pressed);
    EXPECT_EQ(stick->input, platform::Vec2(0, 0));
    EXPECT_FALSE(f.Shown("Controls"));
}

}  // namespace
