// The story mode's costs. The path line: one MinimapFinder update (a navmesh
// path query from the player to the marker, written into the line) in a
// house-sized level, with the player standing still and with the player moving
// every step. The whole story scene: one second of game time headless (60
// frames of the furnished house, the player, the level's content and the
// interface), standing and walking, reported as frames per wall-clock second.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"

namespace {

using platform::Vec3;
using platform::navigation::NavMeshGeometry;

void Box(platform::World& world, Vec3 center, Vec3 size, bool walkable) {
    auto* o = world.CreateObject("Box");
    o->transform().SetPosition(center);
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->size = size;
    g->walkable = walkable;
}

// A 20 x 16 m house of 4 x 3 rooms joined by 1 m doorways, with furniture.
void BuildHouse(platform::World& world) {
    const float w = 20, d = 16, h = 2.6f, t = 0.2f;
    Box(world, {0, -0.1f, 0}, {w, 0.2f, d}, true);
    Box(world, {0, h / 2, -d / 2}, {w, h, t}, false);
    Box(world, {0, h / 2, d / 2}, {w, h, t}, false);
    Box(world, {-w / 2, h / 2, 0}, {t, h, d}, false);
    Box(world, {w / 2, h / 2, 0}, {t, h, d}, false);
    const int cols = 4, rows = 3;
    const float rw = w / cols, rd = d / rows, door = 1.0f;
    for (int c = 1; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const float x = -w / 2 + c * rw, z0 = -d / 2 + r * rd, len = (rd - door) / 2;
            Box(world, {x, h / 2, z0 + len / 2}, {t, h, len}, false);
            Box(world, {x, h / 2, z0 + rd - len / 2}, {t, h, len}, false);
        }
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float z = -d / 2 + r * rd, x0 = -w / 2 + c * rw, len = (rw - door) / 2;
            Box(world, {x0 + len / 2, h / 2, z}, {len, h, t}, false);
            Box(world, {x0 + rw - len / 2, h / 2, z}, {len, h, t}, false);
        }
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const float cx = -w / 2 + (c + 0.5f) * rw, cz = -d / 2 + (r + 0.5f) * rd;
            Box(world, {cx - 1.2f, 0.25f, cz - 1.2f}, {1.6f, 0.5f, 1.0f}, true);
            Box(world, {cx + 1.0f, 0.4f, cz + 0.8f}, {1.0f, 0.8f, 0.8f}, true);
            Box(world, {cx - 1.8f, 1.0f, cz + 1.5f}, {0.4f, 2.0f, 1.2f}, false);
        }
}

struct Level {
    platform::World world;
    platform::GameObject* player = nullptr;
    MinimapFinder* finder = nullptr;

    Level() {
        platform::InstallFacilities(world);
        BuildHouse(world);
        // Corner room to corner room, through several doorways.
        world.CreateObject("Marker")->tag = "Path";
        world.Find("Marker")->transform().SetPosition({9, 0, 7});
        player = world.CreateObject("Player");
        player->transform().SetPosition({-9, 0, -7});
        platform::GameObject* guide = world.CreateObject("Guide", &player->transform());
        guide->AddComponent<platform::render::LineRenderer>();
        guide->AddComponent<platform::navigation::NavMeshAgent>()->speed = 0;
        finder = guide->AddComponent<MinimapFinder>();
        finder->lineWidth = 0.15f;
        finder->updateRate = 2;
        finder->yOffset = 0.1f;
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 50);
    }
};

void BM_MinimapFinderUpdate(benchmark::State& state) {
    Level level;
    if (level.finder->line->positionCount() < 3) state.SkipWithError("no path across the house");
    for (auto _ : state) level.finder->FixedUpdate();
    state.counters["corners"] = level.finder->line->positionCount();
}
BENCHMARK(BM_MinimapFinderUpdate)->Unit(benchmark::kMicrosecond);

void BM_MinimapFinderUpdateWhileWalking(benchmark::State& state) {
    Level level;
    if (level.finder->line->positionCount() < 3) state.SkipWithError("no path across the house");
    float step = 0.02f;
    for (auto _ : state) {
        // The player moves between steps, so the agent is placed anew each time.
        step = -step;
        level.player->transform().Translate({step, 0, 0}, true);
        level.finder->FixedUpdate();
    }
    state.counters["corners"] = level.finder->line->positionCount();
}
BENCHMARK(BM_MinimapFinderUpdateWhileWalking)->Unit(benchmark::kMicrosecond);

// ---- the story scene --------------------------------------------------------------

constexpr float kFrame = 1.0f / 60;

// The game started as a player starts it (start-up scene, then the menu), then
// the story scene opened on `level` and given time to fade in.
struct StoryScene {
    std::filesystem::path dir;
    std::unique_ptr<platform::World> world;

    explicit StoryScene(int level) {
        std::string pattern = (std::filesystem::temp_directory_path() / "nl-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        frontend::RunOptions options;
        options.dataDir = dir;
        world = frontend::CreateGameWorld(options);
        if (!world) return;
        platform::log::Init(dir, /*console=*/false);  // the lines would swamp the timings
        for (int i = 0; i < 600 && world->activeSceneBuildIndex() != game::scenes::Menu; ++i)
            world->Step(kFrame);
        GameManager::levelIndex = level;
        if (!world->LoadSceneIndexNow(game::scenes::Story)) world.reset();
        for (int i = 0; world && i < 120; ++i) world->Step(kFrame);
    }
    ~StoryScene() {
        world.reset();
        platform::log::Init({});
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// Arguments: the level, and 1 for a player walking back and forth (the
// forward and back keys swapped every game second), 0 for one standing.
void BM_StorySceneGameSecond(benchmark::State& state) {
    StoryScene scene(static_cast<int>(state.range(0)));
    if (!scene.world || scene.world->activeSceneBuildIndex() != game::scenes::Story)
        return state.SkipWithError("the story scene did not open");
    const bool walking = state.range(1) != 0;
    auto& input = scene.world->Facility<platform::input::Input>();
    bool forward = true;
    long frames = 0;
    for (auto _ : state) {
        if (walking) {
            input.PushKey(forward ? platform::input::Key::S : platform::input::Key::W, false);
            input.PushKey(forward ? platform::input::Key::W : platform::input::Key::S, true);
            forward = !forward;
        }
        for (int i = 0; i < 60; ++i) scene.world->Step(kFrame);
        frames += 60;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.SetLabel(walking ? "walking" : "standing");
}
// Level 0 has the story book, 3 the fire and smoke, 12 the most content.
BENCHMARK(BM_StorySceneGameSecond)
    ->ArgsProduct({{0, 3, 12}, {0, 1}})
    ->UseRealTime()  // wall time: the ad and store threads count too
    ->Unit(benchmark::kMillisecond);

}  // namespace
