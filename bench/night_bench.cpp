// The night mode's costs. One game second of the night scene headless (60
// frames of the house at night, the player, the night's content, the torch and
// the interface), for each night, reported as frames per wall-clock second;
// and the whole four-night autoplay from a fresh save, reported as how many
// times faster than real time it plays.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"

#include "BenchGame.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The night scene opened on `night` and given time for its intro to hand over
// (night 0's takes 16 s).
struct NightScene : bench::GameAt {
    explicit NightScene(int night)
        : GameAt(game::scenes::Night, [night] { GameManager::nightIndex = night; }, 60 * 17) {}
};

void BM_NightSceneGameSecond(benchmark::State& state) {
    NightScene scene(static_cast<int>(state.range(0)));
    if (!scene.world || scene.world->activeSceneBuildIndex() != game::scenes::Night)
        return state.SkipWithError("the night scene did not open");
    long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) scene.world->Step(kFrame);
        frames += 60;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NightSceneGameSecond)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

// All four nights as `nightlight --headless --autoplay night` plays them: the
// counter is game seconds played per wall-clock second.
void BM_NightAutoplayAllFour(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        testsupport::TempFolder dir;
        frontend::RunOptions options;
        options.dataDir = dir.path();
        frontend::AutoplayOptions autoplay;
        autoplay.mode = "night";
        autoplay.firstLevel = 0;
        autoplay.lastLevel = 3;
        double played = 0;
        autoplay.onLevelComplete = [&played](platform::World& world, int, double) { played = world.time.time; };
        std::ostringstream out, err;
        autoplay.out = &out;
        autoplay.err = &err;
        const auto start = std::chrono::steady_clock::now();
        const int code = frontend::RunAutoplay(options, autoplay);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game::ResetProcessState();
        if (code != 0) return state.SkipWithError(err.str().c_str());
        gameSeconds += played;
    }
    state.counters["x_real_time"] = gameSeconds / std::max(wallSeconds, 1e-9);
}
BENCHMARK(BM_NightAutoplayAllFour)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
