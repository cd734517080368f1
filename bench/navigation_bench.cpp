// Navmesh cost for a house-sized level: building it from the scene's boxes,
// and one path query across the house.
#include <benchmark/benchmark.h>

#include "platform/app/Log.h"
#include "platform/navigation/NavMeshCollector.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/World.h"

#include "BenchHouse.h"

namespace {

using platform::Vec3;
using namespace platform::navigation;

void BM_NavMeshBuildHouse(benchmark::State& state) {
    platform::World world;
    bench::BuildHouse(world);
    const NavMeshSource source = CollectSceneGeometry(world);
    for (auto _ : state) {
        Navigation nav;
        benchmark::DoNotOptimize(nav.Build(source));
    }
    state.counters["triangles"] = source.triangleCount();
}
BENCHMARK(BM_NavMeshBuildHouse)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathQueryHouse(benchmark::State& state) {
    platform::World world;
    bench::BuildHouse(world);
    Navigation nav;
    nav.Build(CollectSceneGeometry(world));
    NavMeshPath path;
    // Corner room to corner room, through several doorways.
    const Vec3 from{-9, 0, -7}, to{9, 0, 7};
    if (!nav.CalculatePath(from, to, path) || path.status != NavMeshPathStatus::PathComplete)
        state.SkipWithError("no complete path across the house");
    for (auto _ : state) {
        nav.CalculatePath(from, to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavMeshPathQueryHouse)->Unit(benchmark::kMicrosecond);

}  // namespace
