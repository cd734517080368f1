// The menu manager on a menu built in code: screens by name, the saved
// progress on the level and night buttons, coins, the imitation loading
// overlay, the one-shot request for the mode selection, sound, quitting and
// starting a mode.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/LoadingScreen.h"
#include "game/Game.h"
#include "menu/MenuTestSupport.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"
#include "support/StoryFixture.h"

namespace {

using menutest::MenuBuild;
using menutest::MenuParts;
using platform::log::Level;

// Builds menus in code, starts them with Activate and one stepped frame, then calls the menu's
// methods directly and compares panels, buttons, store, log and click count. Each test has its own
// World, and anything meant to be there at the start, such as saved values, extra screens or a
// loader, is put in place before Activate. The store belongs to the World and lasts through a
// scene load, while the sound flag, the menu request and the chosen level and night are statics
// that outlast even the World. Several tests lean on that to pass state from one menu to the next.
constexpr float kFrame = 1.0f / 64;

class MenuTest : public ::testing::Test {
protected:
    // Statics such as GameManager::levelIndex outlive a World, so the process state is reset
    // before and after each test; otherwise one test's chosen level or sound flag would reach the
    // next.
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
    }
    void TearDown() override { game::ResetProcessState(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Rounds to the nearest whole frame: Run(5) is 5 * 64 + 0.5 = 320.5, cut to 320 frames. With
    // timeScale at 0 the frames still run but game time stands still.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Declared before the world, so it is constructed first and destroyed last and is there for
    // the world's whole life.
    platform::log::LogCapture log;
    platform::World world;
};

// ---- saved progress on the selection buttons -----------------------------------------

struct ProgressCase {
    std::optional<int> levelIndex;  // nullopt: never stored
    std::optional<int> nightIndex;
    // A count, one more than the highest open index: a stored 5 opens buttons 0 to 5, so 6.
    int levelsOpen;  // buttons 0..levelsOpen-1 interactive
    int nightsOpen;
    bool warned;  // a hand-edited value is reported
    friend void PrintTo(const ProgressCase& c, std::ostream* os) {
        *os << "LevelIndex " << (c.levelIndex ? std::to_string(*c.levelIndex) : "absent")
            << ", NightIndex " << (c.nightIndex ? std::to_string(*c.nightIndex) : "absent");
    }
};

class SavedProgress : public MenuTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SavedProgress, UnlocksTheButtonsUpToTheHighestLevelAndNight) {
    const ProgressCase c = GetParam();
    // The values must be in the store before the menu starts, because the start is what reads
    // them. An absent value is left unset rather than written as 0, to cover a first launch.
    if (c.levelIndex) world.store().SetInt(game::keys::LevelIndex, *c.levelIndex);
    if (c.nightIndex) world.store().SetInt(game::keys::NightIndex, *c.nightIndex);
    MenuBuild m(world);
    m.Activate();
    Frames(1);

    // Lets one loop check both lists. The vectors are held by reference and belong to the menu,
    // which outlives the loop.
    struct List {
        const char* what;
        const std::vector<platform::Ref<platform::ui::Button>>& buttons;
        const std::vector<platform::Ref<platform::GameObject>>& selectors;
        const std::vector<platform::Ref<platform::GameObject>>& locks;
        int open;
    };
    for (const List& l : {List{"level", m.menu->levelButtons, m.menu->levelS_selector,
                               m.menu->levelS_lock, c.levelsOpen},
                          List{"night", m.menu->nightButtons, m.menu->nightS_selector,
                               m.menu->niightS_lock, c.nightsOpen}}) {
        for (int i = 0; i < static_cast<int>(l.buttons.size()); ++i) {
            SCOPED_TRACE(std::string(l.what) + " " + std::to_string(i));
            // With 6 open, buttons 0 to 5 respond, locks show on 6 to 12, and the one marker is on
            // 5.
            EXPECT_EQ(l.buttons[i]->interactable, i < l.open);
            EXPECT_EQ(l.locks[i]->activeSelf(), i >= l.open);
            EXPECT_EQ(l.selectors[i]->activeSelf(), i == l.open - 1)
                << "only the highest unlocked button is marked";
        }
    }
    // Compared with the flag in both directions, so a valid value that gets reported fails just as
    // a bad value that goes unreported does. The log is not cleared, so a warning from either list
    // counts.
    EXPECT_EQ(log.Contains(Level::Warning, "outside 0.."), c.warned);
}

// The two lists differ just past their end. Night 4, one past the last index 3, opens all 4 nights
// without a warning, while level 13, one past the last index 12, opens all 13 but is reported.
INSTANTIATE_TEST_SUITE_P(Menu, SavedProgress,
                         ::testing::Values(
                             // A first launch: level 0 and night 0.
                             ProgressCase{std::nullopt, std::nullopt, 1, 1, false},
                             ProgressCase{5, 2, 6, 3, false}, ProgressCase{12, 3, 13, 4, false},
                             // After the last night the store holds the number of nights.
                             ProgressCase{0, 4, 1, 4, false},
                             // Hand-edited stores: as if clamped to the lists.
                             ProgressCase{-3, -1, 1, 1, true}, ProgressCase{40, 99, 13, 4, true},
                             ProgressCase{13, 0, 13, 1, true}));

TEST_F(MenuTest, MarkerAndLockListsShorterThanTheButtonsAreSkipped) {
    world.store().SetInt(game::keys::LevelIndex, 8);
    world.store().SetInt(game::keys::NightIndex, 4);
    // Two markers and three locks against 13 buttons: the walk over the buttons must check each
    // list's own length before indexing it.
    MenuBuild m(world, MenuParts{.levels = 13, .nights = 4, .selectors = 2, .locks = 3});
    m.Activate();
    Frames(1);
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(m.Interactive(m.menu->levelButtons, i)) << i;
    for (int i = 9; i < 13; ++i) EXPECT_FALSE(m.Interactive(m.menu->levelButtons, i)) << i;
    // The three locks belong to levels 0 to 2, all below the stored 8, so they are all off. The
    // marker for level 8 does not exist, so neither of the two present lights up in its place.
    for (auto& lock : m.menu->levelS_lock) EXPECT_FALSE(lock->activeSelf());
    for (auto& marker : m.menu->levelS_selector) EXPECT_FALSE(marker->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.Interactive(m.menu->nightButtons, i)) << i;
}

TEST_F(MenuTest, UnlockAllStoresTheLastPositionAndOpensEveryButtonAtOnce) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    // No frame is stepped between this call and the checks, so the call itself has to refresh the
    // buttons, locks and markers as well as write the store. The stored value is the last index,
    // 13 - 1 = 12, not the number of levels.
    m.menu->UnlockAllMode1();
    EXPECT_EQ(world.store().GetInt(game::keys::LevelIndex), 12);
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(m.Interactive(m.menu->levelButtons, i)) << i;
        EXPECT_FALSE(m.menu->levelS_lock[i]->activeSelf()) << i;
        EXPECT_EQ(m.menu->levelS_selector[i]->activeSelf(), i == 12) << i;
    }
    m.menu->UnlockAllMode2();
    EXPECT_EQ(world.store().GetInt(game::keys::NightIndex), 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.Interactive(m.menu->nightButtons, i)) << i;

    // A menu with no buttons has nothing to unlock and must not damage the save.
    MenuBuild empty(world, MenuParts{.levels = 0, .nights = 0});
    // For a list of no buttons the last index would work out as 0 - 1 = -1. This menu shares the
    // store with the first one, so the checks below show that the 12 and 3 written earlier are
    // still there.
    empty.Activate();
    Frames(1);
    empty.menu->UnlockAllMode1();
    empty.menu->UnlockAllMode2();
    EXPECT_EQ(world.store().GetInt(game::keys::LevelIndex), 12);
    EXPECT_EQ(world.store().GetInt(game::keys::NightIndex), 3);
}

TEST_F(MenuTest, TheAdButtonsHideOnceTheirModeIsUnlockedAndNeverComeBack) {
    world.store().SetInt(game::keys::normalLevelAd, 1);
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    EXPECT_FALSE(m.menu->mode1Button->activeSelf());
    EXPECT_TRUE(m.menu->mode2Button->activeSelf());
    // The menu is already running when this flag changes, so CheckAdButton has to read the store
    // again rather than rely on what the start found.
    world.store().SetInt(game::keys::nightLevelAd, 1);
    m.menu->CheckAdButton();
    EXPECT_FALSE(m.menu->mode2Button->activeSelf());
    world.store().SetInt(game::keys::normalLevelAd, 0);
    m.menu->CheckAdButton();
    EXPECT_FALSE(m.menu->mode1Button->activeSelf()) << "CheckAdButton only ever hides";
}

// ---- coins ---------------------------------------------------------------------------

TEST_F(MenuTest, CoinsShowAsDigitsFollowedByADollarSign) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    EXPECT_EQ(m.coins->text, "0$") << "a first launch";
    // The values 200 and 1000000 make sure that trailing zeros are kept and that no thousands
    // separators appear.
    for (auto [coins, shown] :
         {std::pair{250, "250$"}, std::pair{200, "200$"}, std::pair{1000000, "1000000$"}}) {
        world.store().SetInt(game::keys::Currency, coins);
        // The text is checked without stepping a frame, so SetupCurrency must write it before
        // returning.
        m.menu->SetupCurrency();
        EXPECT_EQ(m.coins->text, shown);
    }
}

// ---- screens ---------------------------------------------------------------------------

TEST_F(MenuTest, StartOpensTheMainMenuAloneWithItsBackdropAndAClick) {
    MenuBuild m(world);
    // The scene left another screen on by mistake; the start puts that right.
    m.Panel("NightLevels")->SetActive(true);
    world.time.timeScale = 0;  // a game scene left the game paused
    m.Activate();
    Frames(1);
    EXPECT_EQ(m.Shown(), std::vector<std::string>{"MainMenu"});
    EXPECT_TRUE(m.backdrop->activeSelf());
    // The start opens its first screen with a click of its own. Other tests therefore note the
    // count after the start and compare against that.
    EXPECT_EQ(m.Clicks(), 1);
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_FALSE(m.overlay->activeSelf());

    // Switching screens is immediate: no frame passes before the checks.
    m.menu->SetMneu("ModeSelection");
    EXPECT_EQ(m.Shown(), std::vector<std::string>{"ModeSelection"});
    EXPECT_FALSE(m.backdrop->activeSelf()) << "a screen's object goes with it";
    EXPECT_EQ(m.Clicks(), 2);
}

TEST_F(MenuTest, ANameThatMatchesNoScreenKeepsTheCurrentOneAndIsLoggedAsAnError) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    m.menu->SetMneu("ModeSelection");
    // Taken after ModeSelection has opened, so the clicks of the start and of that switch are
    // already in it.
    const int clicks = m.Clicks();
    // Empty, unknown, and a name that differs only in case.
    for (const char* name : {"", "Shop", "modeselection", "ModeSelection "}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        // Cleared for each name, so the count of 1 below belongs to this name alone and not to the
        // ones before it.
        log.Clear();
        m.menu->SetMneu(name);
        EXPECT_EQ(log.Count(Level::Error, "Menu name is empty"), 1);
        EXPECT_EQ(m.Shown(), std::vector<std::string>{"ModeSelection"});
        EXPECT_FALSE(m.backdrop->activeSelf());
        EXPECT_FALSE(m.overlay->activeSelf());
        EXPECT_EQ(m.Clicks(), clicks) << "no click for a screen that did not open";
    }
}

TEST_F(MenuTest, OfTwoScreensWithTheSameNameTheFirstOpensAndTheOtherIsHidden) {
    MenuBuild m(world);
    platform::GameObject* first = world.CreateObject("ShopA");
    platform::GameObject* second = world.CreateObject("ShopB");
    // Added before Activate, so that the check for repeated names at the start sees both.
    m.menu->menus.push_back(Menu{"Shop", first, false, false, {}});
    m.menu->menus.push_back(Menu{"Shop", second, false, false, {}});
    m.Activate();
    Frames(1);
    EXPECT_TRUE(log.Contains(Level::Warning, "are both named 'Shop'"));
    m.menu->SetMneu("Shop");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // None of the built panels is left on, so opening a screen added by hand closes MainMenu too.
    EXPECT_TRUE(m.Shown().empty());
    // Leaving must hide both objects, the second one included, although it never opened.
    m.menu->SetMneu("MainMenu");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(MenuTest, ALoadingScreenShowsTheOverlayForTwoSecondsOfGameTime) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    const double opened = world.time.time;
    m.menu->SetMneu("StoryLevels");
    EXPECT_EQ(m.Shown(), std::vector<std::string>{"StoryLevels"});
    EXPECT_TRUE(m.overlay->activeSelf());
    // 1/64 s frames add up exactly: the last frame before 2 s, then 2 s.
    Frames(127);
    EXPECT_TRUE(m.overlay->activeSelf()) << world.time.time - opened;
    // 127 frames are 127 / 64 = 1.984375 s, still short of the wait; the 128th brings it to
    // exactly 2 s.
    Frames(1);
    EXPECT_FALSE(m.overlay->activeSelf()) << world.time.time - opened;

    // A pause holds the overlay.
    m.menu->SetMneu("NightLevels");
    world.time.timeScale = 0;
    Run(5);
    EXPECT_TRUE(m.overlay->activeSelf());
    world.time.timeScale = 1;
    // The five paused seconds counted for nothing, so the whole two-second wait is still to run.
    Run(2);
    EXPECT_FALSE(m.overlay->activeSelf());
}

TEST_F(MenuTest, EachLoadingScreenHidesTheOverlayWhenItsOwnWaitEnds) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    m.menu->SetMneu("StoryLevels");
    Run(1);
    // Opening a second screen neither cancels nor extends the first wait. Counted from the first
    // screen, the waits end at 2 s and 3 s, so at 2 s the overlay goes off although NightLevels
    // has been open for only one second.
    m.menu->SetMneu("NightLevels");  // a second wait, one second behind the first
    Run(1);
    EXPECT_FALSE(m.overlay->activeSelf()) << "the first wait has ended";
    // Switched back on by hand, since the first wait has already hidden it and the end of the
    // second could not be seen otherwise.
    m.overlay->SetActive(true);
    Run(1);
    EXPECT_FALSE(m.overlay->activeSelf()) << "and so has the second";
}

TEST_F(MenuTest, TheModeSelectionRequestAfterTheLastLevelIsUsedOnce) {
    {
        // The last story level completed: its panel asks for the mode selection.
        testsupport::StoryFixture story(12);
        story.manager().LevelComplete();
        ASSERT_TRUE(story.RunUntil([] { return MenuManager::NightLevelMenuIndex == 1; }, 6));
        // Finishing the last level leaves 12 in the store and does not move on to 13, which the
        // menu would report as out of range.
        EXPECT_EQ(story.world().store().GetInt(game::keys::LevelIndex), 12);
        // The menu comes next, in the same run of the game.
        platform::World& w = story.world();
        // Replaces the story scene but keeps the World, and with it the store, so the saved level
        // 12 is what opens all thirteen buttons below.
        ASSERT_TRUE(w.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json"));
        w.store().SetInt(game::keys::Currency, 250);
        MenuBuild m(w);
        m.Activate();
        w.Step(kFrame);
        EXPECT_EQ(m.Shown(), std::vector<std::string>{"ModeSelection"});
        // The start that uses the request also sets it back to 0, which is why the next menu opens
        // on its main screen.
        EXPECT_EQ(MenuManager::NightLevelMenuIndex, 0);
        // Nothing else of the start is skipped.
        EXPECT_EQ(m.coins->text, "250$");
        for (int i = 0; i < 13; ++i) EXPECT_TRUE(m.Interactive(m.menu->levelButtons, i)) << i;
        EXPECT_EQ(w.time.timeScale, 1.0f);
        EXPECT_EQ(m.Clicks(), 1);

        // The next menu start shows the main menu again.
        ASSERT_TRUE(w.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json"));
        MenuBuild again(w);
        again.Activate();
        w.Step(kFrame);
        EXPECT_EQ(again.Shown(), std::vector<std::string>{"MainMenu"});
    }
}

// ---- sound, quitting, links -----------------------------------------------------------

TEST_F(MenuTest, SoundOnOffTwiceComesBackToWhereItStarted) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    const int clicks = m.Clicks();
    auto& audio = platform::audio::Audio::Of(world);
    m.menu->SoundOnOff();
    // Each press changes three things together: the static flag, which of the two buttons shows,
    // and the mute of the audio facility.
    EXPECT_FALSE(MenuManager::soundBool);
    EXPECT_FALSE(m.soundOn->gameObject().activeSelf());
    EXPECT_TRUE(m.soundOff->gameObject().activeSelf());
    EXPECT_TRUE(audio.muted()) << "the game's sound follows the flag";
    m.menu->SoundOnOff();
    EXPECT_TRUE(MenuManager::soundBool);
    EXPECT_TRUE(m.soundOn->gameObject().activeSelf());
    EXPECT_FALSE(m.soundOff->gameObject().activeSelf());
    EXPECT_FALSE(audio.muted());
    // Both presses click, including the one that turns the sound off.
    EXPECT_EQ(m.Clicks(), clicks + 2);
}

TEST_F(MenuTest, TheSoundFlagOutlivesTheMenuAndTheButtonsShowIt) {
    {
        MenuBuild m(world);
        m.Activate();
        Frames(1);
        m.menu->SoundOnOff();
    }
    // The first menu ended with the sound off. Only the scene changes here, so the new menu has to
    // take its buttons from the static flag.
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json"));
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    EXPECT_FALSE(MenuManager::soundBool);
    EXPECT_TRUE(platform::audio::Audio::Of(world).muted());
    // The scene starts with "sound on" showing; the silent game shows "sound off".
    EXPECT_FALSE(m.soundOn->gameObject().activeSelf());
    EXPECT_TRUE(m.soundOff->gameObject().activeSelf());
    // The toggle carries on from the inherited off state, so a single press brings the sound back.
    m.menu->SoundOnOff();
    EXPECT_FALSE(platform::audio::Audio::Of(world).muted());
    EXPECT_TRUE(m.soundOn->gameObject().activeSelf());
    EXPECT_FALSE(m.soundOff->gameObject().activeSelf());
}

TEST_F(MenuTest, PanelsQuitAndLinks) {
    MenuBuild m(world);
    m.Activate();
    Frames(1);
    int clicks = m.Clicks();
    platform::GameObject* settings = world.CreateObject("Settings");
    settings->SetActive(false);
    m.menu->PanelTrue(settings);
    EXPECT_TRUE(settings->activeSelf());
    m.menu->PanelFalse(settings);
    EXPECT_FALSE(settings->activeSelf());
    // The count is raised inside the check, so from here on clicks already includes both panel
    // calls.
    EXPECT_EQ(m.Clicks(), clicks += 2);

    std::vector<std::string> opened;
    // Records the address instead of opening it. The list is compared as a whole, so a file or
    // javascript address that got through would show up as an extra entry.
    world.app.urlOpener = [&](const std::string& url) { opened.push_back(url); };
    m.menu->OpenLink("https://nightlight-game.example/privacy");
    m.menu->OpenLink("file:///etc/passwd");
    m.menu->OpenLink("javascript:alert(1)");
    EXPECT_EQ(opened, std::vector<std::string>{"https://nightlight-game.example/privacy"});
    EXPECT_TRUE(log.Contains(Level::Error, "file:///etc/passwd"));

    EXPECT_FALSE(world.app.quitRequested());
    m.menu->GameQuit();
    EXPECT_TRUE(world.app.quitRequested());
    // Just one more than after the panels: quitting clicks, while the three OpenLink calls between
    // add nothing.
    EXPECT_EQ(m.Clicks(), clicks + 1);
}

// ---- starting a mode ------------------------------------------------------------------

TEST_F(MenuTest, AModeButtonLoadsItsSceneThroughTheLoadingScreenOrSaysWhyNot) {
    // Three scenes give the valid build indices 0 to 2, so 4, 5 and -1 all fall outside the list.
    world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json"});
    MenuBuild m(world);
    // Added to the menu's root before Activate, with its overlay hidden, so that an overlay seen
    // later must come from LoadGamePlay.
    auto* loader = m.root->AddComponent<LoadingScreen>();
    loader->loadingScreen = world.CreateObject("LoadingOverlay");
    loader->loadingScreen->SetActive(false);
    m.Activate();
    Frames(1);
    const int clicks = m.Clicks();

    // Seasonal and prank have no scene in this build.
    for (int index : {4, 5, -1}) {
        log.Clear();
        m.menu->LoadGamePlay(index);
        EXPECT_TRUE(
            log.Contains(Level::Warning, "no scene at build index " + std::to_string(index)));
        EXPECT_FALSE(loader->loadingScreen->activeSelf());
        // Gives a load that was put off to a later frame the chance to happen. The index is -1
        // because this world has not loaded any scene from the build list.
        Frames(2);
        EXPECT_EQ(world.activeSceneBuildIndex(), -1) << "nothing was loaded";
    }

    // The choice goes into GameManager's statics, which outlast the menu scene, so it has to be
    // set before the load is asked for.
    m.menu->SetupLevelIndex(7);
    m.menu->SetupNightIndex(2);
    EXPECT_EQ(GameManager::levelIndex, 7);
    EXPECT_EQ(GameManager::nightIndex, 2);
    m.menu->LoadGamePlay(game::scenes::Story);
    EXPECT_TRUE(loader->loadingScreen->activeSelf());
    // Three refused modes and one accepted make 4: a refused button still clicks, and setting the
    // level or night does not.
    EXPECT_EQ(m.Clicks(), clicks + 4);
}

}  // namespace
