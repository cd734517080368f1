// The road from a first launch through the menu to story level 0 and back:
// the menu is played with taps only, as a player's finger would, the level by
// the autoplay bot, and afterwards the menu shows the coins earned and the
// next level unlocked.
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace {

// The bot is built with the same step that the world is advanced by, so its sense of time matches
// the game's.
constexpr float kMenuRoadFrame = testsupport::kFrameStep;
using testsupport::LiveObject;
using testsupport::StepUntil;
using testsupport::StepUntilScene;
using testsupport::Tap;

// Searches depth first below the root, never matching the root itself; the first match in child
// order wins and hidden objects count too. Names such as "Lock" and "Selector" occur under several
// level buttons, so they can only be told apart by searching from the right parent.
platform::GameObject* NamedUnder(platform::GameObject& root, const std::string& name) {
    for (int i = 0; i < root.transform().childCount(); ++i) {
        platform::GameObject& child = root.transform().GetChild(i)->gameObject();
        if (child.name == name) return &child;
        if (platform::GameObject* found = NamedUnder(child, name)) return found;
    }
    return nullptr;
}

// An object that does not exist reads as not shown, the same as a hidden one.
bool MenuRoadShown(platform::World& world, const std::string& name) {
    platform::GameObject* o = LiveObject(world, name);
    return o && o->activeInHierarchy();
}

// A failed ASSERT leaves only this helper and the caller runs on, so callers follow a tap with a
// check of what it should have opened.
void TapNamed(platform::World& world, const std::string& name) {
    platform::GameObject* o = LiveObject(world, name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name;
    Tap(world, *o);
}

// Reads only the button's flag, not whether it is on screen. The named object must carry a Button.
bool Interactive(platform::World& world, const std::string& button) {
    platform::GameObject* o = LiveObject(world, button);
    return o && o->GetComponent<platform::ui::Button>()->interactable;
}

// Starts from the main menu, and each tap needs the screen opened by the one before. The level
// list comes up together with the loading overlay, so the helper returns only once the overlay has
// gone and the level buttons can be used.
void OpenStoryLevels(platform::World& world) {
    TapNamed(world, "Play");
    ASSERT_TRUE(MenuRoadShown(world, "ModeSelection"));
    TapNamed(world, "Story");
    ASSERT_TRUE(MenuRoadShown(world, "StoryLevels"));
    ASSERT_TRUE(MenuRoadShown(world, "MenuLoading"));
    ASSERT_TRUE(StepUntil(
        world, [&] { return !MenuRoadShown(world, "MenuLoading"); }, 2.5));
}

// The autoplay bot plays the level through the player's keys, drags and taps,
// as `nightlight --autoplay story` does; it stops once the completion panel is up.
void PlayLevelWithTheBot(platform::World& world, int level) {
    frontend::AutoplayOptions options;
    options.firstLevel = options.lastLevel = level;
    options.timeLimit = 300;
    // The bot's options keep pointers to these streams, so they are declared before it and outlive
    // it.
    std::ostringstream out, err;
    options.out = &out;
    options.err = &err;
    frontend::AutoplayDriver bot(options, kMenuRoadFrame);
    // 60 * 400 is 24000 frames, or 400 seconds at sixty frames a second. That lies beyond the
    // bot's own limit of 300, so a stuck bot gets to fail with its reason before this loop gives
    // up.
    for (int frame = 0; frame < 60 * 400; ++frame) {
        // The bot acts first and the world then moves one frame. On Done the helper returns
        // without another step, leaving the world as the bot last saw it.
        const frontend::AutoplayDriver::State state = bot.Tick(world);
        ASSERT_NE(state, frontend::AutoplayDriver::State::Failed) << bot.failure();
        if (state == frontend::AutoplayDriver::State::Done) return;
        world.Step(kMenuRoadFrame);
    }
    FAIL() << "the bot did not finish level " << level;
}

// Closing one card may bring up another, so a frame is run and the screen is asked again until it
// is empty. With no card up it does nothing, so the caller need not know whether an ad came.
void CloseAnyAd(platform::World& world) {
    auto& screen = platform::services::Services::Of(world).screen();
    while (screen.Card()) {
        screen.Close();
        world.Step(kMenuRoadFrame);
    }
}

TEST(MenuRoad, FromAFirstLaunchThroughLevelZeroAndBackToTheMenu) {
    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    // The level index is static and outlives any world, so a test run earlier in the same process
    // could otherwise leave its value behind.
    game::ResetProcessState();
    {
        frontend::RunOptions options;
        options.dataDir = dir.path();
        auto world = frontend::CreateGameWorld(options);
        ASSERT_TRUE(world);
        ASSERT_TRUE(StepUntil(
            *world, [&] { return world->activeSceneBuildIndex() == game::scenes::Menu; }, 3));
        // Drops the start-up messages, so the error check further down covers the menu alone. The
        // wait ends as soon as the scene index changes, hence one more frame before the menu is
        // read.
        log.Clear();
        world->Step(kMenuRoadFrame);

        ASSERT_TRUE(MenuRoadShown(*world, "MainMenu"));
        EXPECT_FALSE(MenuRoadShown(*world, "ModeSelection"));
        EXPECT_EQ(LiveObject(*world, "Coins")->GetComponent<platform::ui::Text>()->text, "0$");
        OpenStoryLevels(*world);
        EXPECT_TRUE(Interactive(*world, "Level1"));
        EXPECT_FALSE(Interactive(*world, "Level2"));

        // An empty text matches any message, so this means no error at all since the log was
        // cleared.
        EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
        TapNamed(*world, "Level1");
        // Buttons count from one and levels from zero: "Level1" starts level 0.
        EXPECT_EQ(GameManager::levelIndex, 0);
        ASSERT_TRUE(MenuRoadShown(*world, "LoadingScreen"));
        ASSERT_TRUE(StepUntilScene(*world, game::scenes::Story));
        EXPECT_EQ(log.Count(platform::log::Level::Info, "Load my level: 0"), 1);

        PlayLevelWithTheBot(*world, 0);
        ASSERT_TRUE(StepUntil(
            *world, [&] { return MenuRoadShown(*world, "LevelCompletePanel"); }, 4.5));
        CloseAnyAd(*world);
        platform::GameObject* menuButton = NamedUnder(*LiveObject(*world, "LevelCompletePanel"), "Menu");
        ASSERT_NE(menuButton, nullptr);
        Tap(*world, *menuButton);
        ASSERT_TRUE(StepUntil(
            *world, [&] { return world->activeSceneBuildIndex() == game::scenes::Menu; }, 2));
        log.Clear();
        world->Step(kMenuRoadFrame);

        ASSERT_TRUE(MenuRoadShown(*world, "MainMenu"));
        // The same world lives on across scene changes, so a time scale altered during the level
        // would still hold in the menu.
        EXPECT_EQ(world->time.timeScale, 1.0f);
        EXPECT_EQ(LiveObject(*world, "Coins")->GetComponent<platform::ui::Text>()->text, "200$");
        OpenStoryLevels(*world);
        EXPECT_TRUE(Interactive(*world, "Level1"));
        EXPECT_TRUE(Interactive(*world, "Level2"));
        EXPECT_FALSE(Interactive(*world, "Level3"));
        // With level 0 won, Level2 is the newest one open: its lock is hidden and the selector has
        // moved to it from Level1, while Level3 stays locked.
        platform::GameObject* level2 = LiveObject(*world, "Level2");
        EXPECT_FALSE(NamedUnder(*level2, "Lock")->activeSelf());
        EXPECT_TRUE(NamedUnder(*level2, "Selector")->activeSelf());
        EXPECT_FALSE(NamedUnder(*LiveObject(*world, "Level1"), "Selector")->activeSelf());
        EXPECT_TRUE(NamedUnder(*LiveObject(*world, "Level3"), "Lock")->activeSelf());
        EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
    }
    // The world has been destroyed at the end of the inner block, so these values come from the
    // save file and not from the running game. A saved index of 1 means that level 1, the button
    // "Level2", is unlocked.
    auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(game::keys::LevelIndex), 1);
    EXPECT_EQ(store->GetInt(game::keys::Currency), 200);
    game::ResetProcessState();
}

}  // namespace
