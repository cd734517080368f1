// The story mode's costs. The path line: one MinimapFinder update (a navmesh
// path query from the player to the marker, written into the line) in a
// house-sized level, with the player standing still and with the player moving
// every step. The whole story scene: one second of game time headless (60
// frames of the furnished house, the player, the level's content and the
// interface), standing and walking, reported as frames per wall-clock second.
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
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"

#include "BenchGame.h"
#include "BenchHouse.h"

namespace {

struct Level {
    platform::World world;
    platform::GameObject* player = nullptr;
    MinimapFinder* finder = nullptr;

    Level() {
        platform::InstallFacilities(world);
        bench::BuildHouse(world);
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

// The story scene opened on `level` and given two seconds to fade in.
struct StoryScene : bench::GameAt {
    explicit StoryScene(int level)
        : GameAt(game::scenes::Story, [level] { GameManager::levelIndex = level; }, 120) {}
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
