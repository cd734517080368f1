#pragma once
// Runs the game without a window: a fixed frame step, seeded randomness and
// scripted input, so the same options always give the same run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Application.h"

namespace platform {
class World;
}

namespace frontend {

struct RunOptions {
    std::filesystem::path dataDir;  // empty: the user's data directory
    int scene = 0;                  // build index to start in
    long frames = -1;               // -1: until the game quits
    int fps = 60;                   // fixed frame step of headless runs
    std::uint64_t seed = 1;
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    bool headless = true;
    std::filesystem::path script;   // timed inputs fed in before each frame (empty: none)
};

// A World with the game installed, its store opened in the data directory,
// and the log writing there. Null (with the reason logged) when it cannot start.
std::unique_ptr<platform::World> CreateGameWorld(const RunOptions& options);

// Runs frames until `frames` have passed or the game quits. Returns the exit code.
int RunHeadless(const RunOptions& options);

}  // namespace frontend
