// The story levels played end to end by the autoplay bot, through the same
// entry point as `nightlight --headless --autoplay story`: the real start-up,
// menu and story scenes, the furnished house and the thirteen level prefabs,
// driven only through the player's keys, finger drags and button taps.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/WorldHash.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"
#include "support/RunCli.h"
#include "support/TempFiles.h"

namespace {

// What one completed level left behind, taken when its completion panel is up.
struct LevelEnd {
    int level = -1;
    std::uint64_t hash = 0;
    bool levelPanel = false;
    bool gamePanel = false;
    int nextLevel = -1;  // the process-wide level index after completion
};

struct AutoplayLevelsPlayed {
    int code = -1;
    std::vector<LevelEnd> ends;
    std::string out, err;
};

bool AutoplayLevelsShown(const platform::Ref<platform::GameObject>& o) {
    return o && o->activeInHierarchy();
}

AutoplayLevelsPlayed Autoplay(const std::filesystem::path& dataDir, int first, int last, double timeLimit = 600,
                platform::RuntimePlatform device = platform::RuntimePlatform::Desktop) {
    AutoplayLevelsPlayed run;
    frontend::RunOptions options;
    options.dataDir = dataDir;
    options.platform = device;
    frontend::AutoplayOptions autoplay;
    autoplay.firstLevel = first;
    autoplay.lastLevel = last;
    autoplay.timeLimit = timeLimit;
    autoplay.onLevelComplete = [&run](platform::World& world, int level, double) {
        LevelEnd end;
        end.level = level;
        end.hash = frontend::WorldHash(world);
        if (const GameManager* gm = world.FindObjectOfType<GameManager>()) {
            end.levelPanel = AutoplayLevelsShown(gm->levelCompleteScreen);
            end.gamePanel = AutoplayLevelsShown(gm->gameComplete);
        }
        end.nextLevel = GameManager::levelIndex;
        run.ends.push_back(end);
    };
    std::ostringstream out, err;
    autoplay.out = &out;
    autoplay.err = &err;
    run.code = frontend::RunAutoplay(options, autoplay);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The saved keys as a later launch sees them.
std::pair<int, int> Saved(const std::filesystem::path& dataDir) {
    auto store = platform::storage::PersistedStore::Open(dataDir / "prefs.sqlite3");
    return {store->GetInt(game::keys::LevelIndex), store->GetInt(game::keys::Currency)};
}

// Every level from a first launch, twice: each run finishes all thirteen
// without a warning in the log, leaves the progress and the coins of
// thirteen wins in the save, and the two runs end every level in the same
// world state.
TEST(AutoplayLevels, AllThirteenFromFreshStoresFinishAndRepeat) {
    AutoplayLevelsPlayed runs[2];
    for (AutoplayLevelsPlayed& run : runs) {
        testsupport::TempFolder dir;
        platform::log::LogCapture log;
        run = Autoplay(dir.path(), 0, game::kLastStoryLevel);
        // No missing text, clip, reference or destination on the way.
        for (const platform::log::Entry& e : log.Entries())
            EXPECT_EQ(e.level, platform::log::Level::Info) << e.message;
        EXPECT_FALSE(log.Contains("Please assign the destination"));
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.ends.size(), static_cast<std::size_t>(game::kStoryLevelCount)) << run.out;
        for (int level = 0; level < game::kStoryLevelCount; ++level) {
            const LevelEnd& end = run.ends[static_cast<std::size_t>(level)];
            EXPECT_EQ(end.level, level);
            EXPECT_NE(run.out.find("level " + std::to_string(level) + " completed in"),
                      std::string::npos)
                << level;
            // The last level ends the game; every other one leads on.
            const bool last = level == game::kLastStoryLevel;
            EXPECT_EQ(end.gamePanel, last) << level;
            EXPECT_EQ(end.levelPanel, !last) << level;
            EXPECT_EQ(end.nextLevel, last ? level : level + 1) << level;
        }
        EXPECT_EQ(Saved(dir.path()), std::make_pair(12, 13 * 200));
    }
    for (int level = 0; level < game::kStoryLevelCount; ++level)
        EXPECT_EQ(runs[0].ends[static_cast<std::size_t>(level)].hash,
                  runs[1].ends[static_cast<std::size_t>(level)].hash)
            << "level " << level << " ended differently in the second run";
}

// On a phone the bot walks with the on-screen joystick instead of the keys;
// every level can be finished that way too.
TEST(AutoplayLevels, AllThirteenOnAPhoneWithTheJoystick) {
    testsupport::TempFolder dir;
    const AutoplayLevelsPlayed run =
        Autoplay(dir.path(), 0, game::kLastStoryLevel, 600, platform::RuntimePlatform::Android);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.ends.size(), static_cast<std::size_t>(game::kStoryLevelCount));
    EXPECT_EQ(Saved(dir.path()), std::make_pair(12, 13 * 200));
}

// Replaying an earlier level pays again but never moves the progress back.
TEST(AutoplayLevels, ReplayingLevelThreeKeepsLaterProgressAndPays) {
    testsupport::TempFolder dir;
    {
        auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
        store->SetInt(game::keys::LevelIndex, 7);
        store->SetInt(game::keys::Currency, 1000);
        store->Save();
    }
    const AutoplayLevelsPlayed run = Autoplay(dir.path(), 3, 3);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.ends.size(), 1u);
    EXPECT_EQ(run.ends[0].level, 3);
    EXPECT_EQ(run.ends[0].nextLevel, 4);
    EXPECT_TRUE(run.ends[0].levelPanel);
    EXPECT_FALSE(run.ends[0].gamePanel);
    EXPECT_EQ(Saved(dir.path()), std::make_pair(7, 1200));
}

// A level that is not finished in time fails the run, naming the level and
// the mission text the player was last shown, and loses nothing saved.
TEST(AutoplayLevels, ALevelOutOfTimeFailsWithTheLastMissionText) {
    testsupport::TempFolder dir;
    {
        auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
        store->SetInt(game::keys::LevelIndex, 1);
        store->SetInt(game::keys::Currency, 200);
        store->Save();
    }
    const AutoplayLevelsPlayed run = Autoplay(dir.path(), 1, 1, 0.5);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.ends.empty());
    EXPECT_NE(run.err.find("level 1 was not finished within 0.5 s"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Take the milk bottle from the fridge\""), std::string::npos)
        << run.err;
    EXPECT_EQ(Saved(dir.path()), std::make_pair(1, 200));
}

// The command line: the same failure is the exit status and the last line on
// standard error; bad options are refused before anything runs.
TEST(AutoplayLevels, CommandLineExitStatus) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--levels 0 --time-limit 0.5", 1, "the mission text last shown: \"Read the story book"},
        {"--levels 5-3", 2, "--levels 5-3"},
        {"--levels 13", 2, "levels run from 0 to 12"},
        {"--levels x", 2, "--levels takes A-B or A"},
        // Two frames a second: the bot's waits are game time, the menu's loading bar is not.
        {"--levels 0 --fps 2", 0, ""},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        const testsupport::CliRun run = testsupport::RunNightlight(
            "--headless --data-dir '" + dir.path().string() + "' --autoplay story " + c.args);
        ASSERT_TRUE(run.exited) << c.args;
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.said;
        EXPECT_NE(run.said.find(c.says), std::string::npos) << c.args << "\n" << run.said;
    }
}

}  // namespace
