/*
 * Builds a playable world from the run options and drives it at a fixed step with no window.
 * CreateGameWorld takes the directory, log, lock, store, game and first scene in that order, and a
 * null result stops the caller. RunHeadless then feeds the script, steps the world and saves the
 * store at the end.
 */
#include "frontend/headless/HeadlessRunner.h"

#include <optional>

#include "frontend/headless/InputScript.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/PersistedStore.h"

namespace frontend {

std::unique_ptr<platform::World> CreateGameWorld(const RunOptions& options) {
    const auto dataDir = options.dataDir.empty() ? platform::storage::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing.
    std::filesystem::create_directories(dataDir, ec);
    // Opened before the lock is tried, so a refusal to start is logged in this directory.
    platform::log::Init(dataDir);
    platform::WorldConfig config;
    config.dataDir = dataDir;
    config.platform = options.platform;
    config.headless = options.headless;
    config.seed = options.seed;
    // Two games on one save would each write back their own copy of it.
    std::unique_ptr<platform::storage::DataDirLock> lock;
    std::string lockError;
    // A wait of zero: a directory held by another game is reported at once. This comes before the
    // store is opened, so that game's save is left alone.
    const auto locked = platform::storage::DataDirLock::Acquire(dataDir, std::chrono::milliseconds(0),
                                                                lock, lockError);
    if (locked == platform::storage::DataDirLock::Result::Busy) {
        platform::log::Error("Cannot start: {}; close the other game first", lockError);
        return nullptr;
    }
    if (locked == platform::storage::DataDirLock::Result::Failed)
        platform::log::Warning("Running without the data directory's lock: {}", lockError);
    auto world = std::make_unique<platform::World>(config);
    auto store = platform::storage::PersistedStore::Open(dataDir / "prefs.sqlite3");
    // The store takes over the lock, which may be missing when locking failed and the run went on
    // without it.
    if (lock) store->HoldLock(std::move(lock));
    world->SetStore(std::move(store));
    // Static state would otherwise carry over from an earlier world in the same process, so it is
    // reset before the game is installed and a scene loads.
    game::ResetProcessState();
    if (!game::Install(*world)) return nullptr;
    if (!world->LoadSceneIndexNow(options.scene)) return nullptr;
    return world;
}

int RunHeadless(const RunOptions& options) {
    if (options.fps <= 0) {
        platform::log::Error("--fps must be positive");
        return 2;
    }
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        std::string error;
        // Loaded before the world is created, so a broken script ends the run with code 2 before
        // the data directory is touched.
        script = InputScript::Load(options.script, error);
        if (!script) {
            platform::log::Error("{}", error);
            return 2;
        }
    }
    auto world = CreateGameWorld(options);
    if (!world) return 1;
    const float step = 1.0f / static_cast<float>(options.fps);
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        // Fed in ahead of the step so that the frame about to run sees the input.
        if (script) script->Apply(*world);
        world->Step(step);
        if (world->app.quitRequested()) break;
        // A scripted run without a frame count ends with its script.
        if (script && options.frames < 0 && script->finished()) break;
    }
    world->store().Save();
    platform::log::Info("headless run ended after {} frames ({:.2f} s of game time) in scene {}",
                        world->time.frameCount, world->time.time, world->activeSceneBuildIndex());
    return 0;
}

}  // namespace frontend
