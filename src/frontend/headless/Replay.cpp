/*
 * Plays a recorded run back without a window and hands single input commands to the game.
 * PlayReplay reads the file, fills a scratch data directory with the recorded saved data, builds a
 * world on it, then for each frame applies the inputs through ApplyInput and steps by the recorded
 * dt. When the frames end or the game asks to quit, it hashes the world, so two playbacks can be
 * compared by one text. The store must be filled before the world is created, and the world must
 * be gone before its directory is deleted.
 */
#include "frontend/headless/Replay.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "frontend/headless/GamePause.h"
#include "frontend/headless/WorldHash.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"

namespace frontend {

using platform::data::Json;
using platform::data::NumberAs;
using platform::input::TouchPhase;

bool CloseAdOnScreen(platform::World& world) {
    auto* s = world.GetSubsystem<platform::services::Services>();
    return s && s->screen().Close();
}

// A negative banner goes to Click for the card; 0 and up are banner indexes, so the cast to size_t
// sees no negative number.
bool ClickAdOnScreen(platform::World& world, int banner) {
    auto* s = world.GetSubsystem<platform::services::Services>();
    if (!s) return false;
    return banner < 0 ? s->screen().Click() : s->screen().ClickBanner(static_cast<std::size_t>(banner));
}

void ApplyInput(platform::World& world, const InputCommand& c) {
    using K = InputCommand::Kind;
    auto& input = world.Facility<platform::input::Input>();
    switch (c.kind) {
        case K::Key: input.PushKey(c.key, c.down); break;
        case K::MousePosition: input.PushMousePosition(c.position); break;
        case K::MouseButton: input.PushMouseButton(c.id, c.down); break;
        case K::Wheel: input.PushMouseWheel(c.position); break;
        case K::Touch: input.PushTouch(c.id, c.phase, c.position); break;
        case K::Gamepad: input.SetGamepad(c.pad); break;
        case K::ReleaseAll: input.ReleaseAll(); break;
        case K::Pause: PauseGame(world); break;
        case K::TogglePause: TogglePause(world); break;
        case K::AdClose: CloseAdOnScreen(world); break;
        case K::AdClick: ClickAdOnScreen(world, c.id); break;
        // Without a Services subsystem the focus change is dropped and the replay goes on.
        case K::Background:
        case K::Foreground:
            if (auto* s = world.GetSubsystem<platform::services::Services>())
                s->SetApplicationState(c.kind == K::Background ? platform::services::AppState::Background
                                                               : platform::services::AppState::Foreground);
            break;
    }
}

int PlayReplay(const std::filesystem::path& file, const RunOptions& options, std::string* hashOut) {
    ReplayFile replay;
    std::string error;
    if (!ReadReplay(file, replay, error)) {
        platform::log::Error("{}", error);
        return 1;
    }
    // A scratch data directory with the saved data the run started from.
    std::error_code ec;
    // The process id keeps replays running at the same time apart; a leftover directory from an
    // earlier process with the same id is wiped first, so no old save gets into this run.
    auto dir = std::filesystem::temp_directory_path(ec) /
               ("nightlight-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    {
        // The inner scope releases the store before CreateGameWorld is given the same directory.
        auto store = platform::storage::PersistedStore::Open(dir / "prefs.sqlite3");
        ImportStoreRows(replay.header.store, *store, file.string());
        store->Save();
    }
    RunOptions o = options;
    o.dataDir = dir;
    o.scene = replay.header.scene;
    o.seed = replay.header.seed;
    o.platform = replay.header.platform;
    o.headless = true;
    int code = 0;
    {
        // This scope destroys the world before the log is shut down and the directory removed.
        auto world = CreateGameWorld(o);
        if (!world) {
            code = 1;
        } else {
            WarnIfAnotherBuild(replay.header, file.string(), NL_VERSION, AssetsHash(world->assetsDir()));
            world->app.screenWidth = replay.header.width;
            world->app.screenHeight = replay.header.height;
            world->app.safeArea = {0, 0, float(replay.header.width), float(replay.header.height)};
            for (const ReplayFrame& f : replay.frames) {
                // 0 means unchanged, so a size stays in force until a later frame gives both
                // numbers.
                if (f.width > 0 && f.height > 0) {
                    world->app.screenWidth = f.width;
                    world->app.screenHeight = f.height;
                    world->app.safeArea = {0, 0, float(f.width), float(f.height)};
                }
                // Inputs go in before Step, so they reach the game ahead of the step they were
                // recorded with.
                for (const InputCommand& c : f.inputs) ApplyInput(*world, c);
                world->Step(f.dt);
                if (world->app.quitRequested()) break;
            }
            const std::string hash = WorldHashText(*world);
            if (hashOut) *hashOut = hash;
            std::cout << "world hash " << hash << " after " << replay.frames.size() << " frames" << std::endl;
        }
    }
    platform::log::Shutdown();
    std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace frontend
