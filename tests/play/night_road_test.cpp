// The four nights played end to end by the night bot, through the same entry
// point as `nightlight --headless --autoplay night`: the real start-up, menu
// and night scenes, the house at night and the four nights' content, driven
// only through the player's keys, finger drags and button taps.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/WorldHash.h"
#include "game/Game.h"
#include "night/NewModeLevelController.h"
#include "night/NewModeManager.h"
#include "night/Timer.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"
#include "support/RunCli.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace {

constexpr int kNights = 4;

struct NightRoadPlayed {
    int code = -1;
    std::vector<std::uint64_t> hashes;  // at each night's end
    std::string out, err;
    bool modeSelection = false;  // the menu came back on its mode selection
};

// The bot from a first launch (or the save in `dir`), frame by frame, and after
// the last night the frames on until the menu is up again.
NightRoadPlayed PlayNights(const std::filesystem::path& dir, int first, int last, double timeLimit = 900) {
    NightRoadPlayed run;
    frontend::RunOptions options;
    options.dataDir = dir;
    auto world = frontend::CreateGameWorld(options);
    if (!world) return run;
    frontend::AutoplayOptions autoplay;
    autoplay.mode = "night";
    autoplay.firstLevel = first;
    autoplay.lastLevel = last;
    autoplay.timeLimit = timeLimit;
    autoplay.onLevelComplete = [&run](platform::World& w, int, double) { run.hashes.push_back(frontend::WorldHash(w)); };
    std::ostringstream out, err;
    autoplay.out = &out;
    autoplay.err = &err;
    frontend::AutoplayDriver bot(autoplay, testsupport::kFrameStep);
    auto state = frontend::AutoplayDriver::State::Running;
    for (long frame = 0; frame < 60L * 60 * 40 && state == frontend::AutoplayDriver::State::Running; ++frame) {
        state = bot.Tick(*world);
        if (state == frontend::AutoplayDriver::State::Running) world->Step(testsupport::kFrameStep);
    }
    run.code = state == frontend::AutoplayDriver::State::Done ? 0 : 1;
    run.out = out.str();
    run.err = bot.failure();
    if (run.code == 0 && last == kNights - 1) {
        testsupport::StepUntil(*world, [&] { return world->activeSceneBuildIndex() == game::scenes::Menu; }, 10);
        testsupport::StepUntil(*world, [&] {
            const platform::GameObject* s = world->Find("ModeSelection");
            return s && s->activeInHierarchy();
        }, 5);
        const platform::GameObject* s = world->Find("ModeSelection");
        run.modeSelection = s && s->activeInHierarchy();
    }
    world->store().Save();
    world.reset();
    game::ResetProcessState();
    return run;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int SavedNight(const std::filesystem::path& dir) {
    auto store = platform::storage::PersistedStore::Open(dir / "prefs.sqlite3");
    return store->GetInt(game::keys::NightIndex);
}

std::size_t NightRoadCount(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// All four nights from a first launch, twice: both runs finish every night
// without a warning, end each night in the same world state, unlock all four,
// come back to the menu's mode selection, and report each night's start and
// completion and night 0's fifteen steps to analytics.
TEST(NightRoad, AllFourNightsFromFreshStoresFinishAndRepeat) {
    NightRoadPlayed runs[2];
    for (NightRoadPlayed& run : runs) {
        testsupport::TempFolder dir;
        platform::log::LogCapture log;
        run = PlayNights(dir.path(), 0, kNights - 1);
        for (const platform::log::Entry& e : log.Entries()) {
            if (e.message != "start dialogue" && e.message != "is that run") {  // the game's own non-info lines
                EXPECT_EQ(e.level, platform::log::Level::Info) << e.message;
            }
        }
        ASSERT_EQ(run.code, 0) << run.err << "\n" << run.out;
        ASSERT_EQ(run.hashes.size(), static_cast<std::size_t>(kNights)) << run.out;
        for (int n = 0; n < kNights; ++n)
            EXPECT_NE(run.out.find("night " + std::to_string(n) + " completed in"), std::string::npos) << n;
        EXPECT_EQ(SavedNight(dir.path()), 4);
        EXPECT_TRUE(run.modeSelection);

        const std::string events = ReadFile(dir.path() / "analytics.jsonl");
        for (int n = 0; n < kNights; ++n) {
            const std::string mission = "Night mission" + std::to_string(n);
            EXPECT_EQ(NightRoadCount(events, "\"name\":\"" + mission + "_started\""), 1u) << mission;
            EXPECT_EQ(NightRoadCount(events, "\"name\":\"" + mission + "_completed\""), 1u) << mission;
        }
        // Night 0's steps, each once, all between its start and its completion.
        const auto started = events.find("Night mission0_started");
        const auto completed = events.find("Night mission0_completed");
        for (int step = 0; step <= 14; ++step) {
            const std::string name = "\"name\":\"Dlevel_" + std::to_string(step) + "\"";
            EXPECT_EQ(NightRoadCount(events, name), 1u) << name;
            const auto at = events.find(name);
            EXPECT_TRUE(at != std::string::npos && at > started && at < completed) << name;
        }
        EXPECT_EQ(NightRoadCount(events, "\"name\":\"Dlevel_15\""), 0u);
    }
    for (int n = 0; n < kNights; ++n)
        EXPECT_EQ(runs[0].hashes[static_cast<std::size_t>(n)], runs[1].hashes[static_cast<std::size_t>(n)])
            << "night " << n << " ended differently in the second run";
}

// Playing night 1 again with night 3 unlocked moves the game on to night 2
// but leaves the saved progress where it was.
TEST(NightRoad, ReplayingAnEarlierNightNeverLowersTheProgress) {
    testsupport::TempFolder dir;
    {
        auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
        store->SetInt(game::keys::NightIndex, 3);
        store->Save();
    }
    const NightRoadPlayed run = PlayNights(dir.path(), 1, 1);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.hashes.size(), 1u);
    EXPECT_EQ(SavedNight(dir.path()), 3);
}

// The player stands still: the countdown runs out, the jump-scare shows, and
// the same night is loaded again with the progress untouched.
TEST(NightRoad, TheCountdownRunningOutScaresAndReloadsTheSameNight) {
    testsupport::TempFolder dir;
    frontend::RunOptions options;
    options.dataDir = dir.path();
    auto world = frontend::CreateGameWorld(options);
    ASSERT_TRUE(world);
    world->store().SetInt(game::keys::NightIndex, 2);
    GameManager::nightIndex = 2;
    ASSERT_TRUE(world->LoadSceneIndexNow(game::scenes::Night));
    NewModeManager* manager = world->FindObjectOfType<NewModeManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->timerController);
    // A short night, so the test need not wait out the real one; it starts when play begins.
    manager->timerController->Duration = 3;
    const platform::SceneId scene = world->activeSceneId();
    ASSERT_TRUE(testsupport::StepUntil(*world, [&] { return manager->bloodImage && manager->bloodImage->activeInHierarchy(); }, 10));
    EXPECT_TRUE(manager->cameraHorrorBaby->activeInHierarchy());
    EXPECT_FALSE(manager->playerControls->activeInHierarchy());
    ASSERT_TRUE(testsupport::StepUntil(*world, [&] { return world->activeSceneId() != scene; }, 6));
    EXPECT_EQ(world->activeSceneBuildIndex(), game::scenes::Night);
    const auto* levels = world->FindObjectOfType<NewModeLevelController>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelIndex, 2);
    EXPECT_EQ(GameManager::nightIndex, 2);
    EXPECT_EQ(world->store().GetInt(game::keys::NightIndex), 2);
    world.reset();
    game::ResetProcessState();
}

// The command line: a locked night is refused naming the highest unlocked one;
// nights outside 0-3 are refused before anything runs.
TEST(NightRoad, CommandLineExitStatus) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--levels 2", 2, "the highest unlocked night is 0"},
        {"--levels 0-4", 2, "0-3"},
        {"--levels 0 --time-limit 0.5", 1, "the mission text last shown: \""},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        const testsupport::CliRun run = testsupport::RunNightlight(
            "--headless --data-dir '" + dir.path().string() + "' --autoplay night " + c.args);
        ASSERT_TRUE(run.exited) << c.args;
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.said;
        EXPECT_NE(run.said.find(c.says), std::string::npos) << c.args << "\n" << run.said;
    }
}

}  // namespace
