// Navmesh cost for a house-sized level: building it from the scene's boxes,
// getting it back for geometry built before (memory, then the cache file),
// and path queries between the rooms (nearest points, the polygon path and
// its corners), ours beside Detour's own calls on the same mesh in the same run,
// and some of their steps alone, ours beside Detour's.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GameState.h"
#include "platform/app/Log.h"
#include "platform/navigation/NavMeshCollector.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NearestPolygon.h"
#include "platform/navigation/PolygonSearch.h"
#include "platform/navigation/StraightPath.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"

#include "support/DetourReference.h"

#include "BenchGame.h"
#include "BenchHouse.h"

namespace {

using platform::Vec3;
using namespace platform::navigation;

void BM_NavMeshBuildHouse(benchmark::State& state) {
    platform::World world;
    bench::BuildHouse(world);
    const NavMeshSource source = CollectSceneGeometry(world);
    int polygons = 0;
    for (auto _ : state) {
        Navigation nav;
        benchmark::DoNotOptimize(nav.Build(source));
        polygons = nav.polygonCount();
    }
    state.counters["triangles"] = source.triangleCount();
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildHouse)->Unit(benchmark::kMillisecond);

// The same house again (a level reloaded): the mesh kept in memory.
void BM_NavMeshSameHouseAgain(benchmark::State& state) {
    platform::World world;
    bench::BuildHouse(world);
    const NavMeshSource source = CollectSceneGeometry(world);
    Navigation nav;
    nav.Build(source);
    for (auto _ : state) {
        nav.Clear();
        benchmark::DoNotOptimize(nav.Build(source));
    }
}
BENCHMARK(BM_NavMeshSameHouseAgain)->Unit(benchmark::kMillisecond);

// The house at the next launch: the mesh read from the cache file.
void BM_NavMeshHouseFromCacheFile(benchmark::State& state) {
    platform::log::Init({}, /*console=*/false);
    platform::World world;
    bench::BuildHouse(world);
    const NavMeshSource source = CollectSceneGeometry(world);
    const auto dir = std::filesystem::temp_directory_path() / "nightlight-bench-navmesh-cache";
    std::filesystem::remove_all(dir);
    {
        Navigation first;
        first.cacheDir = dir;
        first.Build(source);
    }
    for (auto _ : state) {
        Navigation nav;
        nav.cacheDir = dir;
        benchmark::DoNotOptimize(nav.Build(source));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavMeshHouseFromCacheFile)->Unit(benchmark::kMillisecond);

// From near the middle of every room to near the middle of every other one:
// 132 queries through up to five doorways.
std::vector<std::pair<Vec3, Vec3>> RoomPairs() {
    std::vector<Vec3> rooms;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            rooms.push_back({-10 + (c + 0.5f) * 5 + 0.3f, 0, -8 + (r + 0.5f) * 16.0f / 3 + 0.2f});
    std::vector<std::pair<Vec3, Vec3>> pairs;
    for (const Vec3& a : rooms)
        for (const Vec3& b : rooms)
            if (&a != &b) pairs.emplace_back(a, b);
    return pairs;
}

// Times `query` for every room pair; `before` runs untimed just ahead of it.
template <class F, class G = void (*)(const Vec3&, const Vec3&)>
void TimeQueries(benchmark::State& state, F&& query, G&& before = [](const Vec3&, const Vec3&) {},
                 const std::vector<std::pair<Vec3, Vec3>>& pairs = RoomPairs()) {
    std::vector<double> micros;
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) {
            before(a, b);
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(query(a, b));
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// How many of the queries' lines differ from what Detour's own calls give
// (the corridor of a reachable goal comes from the doorway table, not from
// Detour's A*), and by how much they are longer at worst and in all, in
// metres: reported beside the timings, counted untimed.
void CountChanged(benchmark::State& state, const Navigation& nav,
                  const std::vector<std::pair<Vec3, Vec3>>& pairs) {
    testsupport::DetourReference detour(nav.TileData());
    const auto length = [](const NavMeshPath& p) {
        double l = 0;
        for (std::size_t i = 1; i < p.corners.size(); ++i)
            l += glm::distance(p.corners[i - 1], p.corners[i]);
        return l;
    };
    int changed = 0;
    double longest = 0, ours = 0, theirs = 0;
    NavMeshPath mine, want;
    for (const auto& [a, b] : pairs) {
        nav.CalculatePath(a, b, mine);
        detour.Path(a, b, want);
        ours += length(mine);
        theirs += length(want);
        if (mine.corners == want.corners) continue;
        ++changed;
        longest = std::max(longest, length(mine) - length(want));
    }
    state.counters["changed"] = changed;
    state.counters["longer_m"] = longest;
    state.counters["total_m_change"] = ours - theirs;
}

// The bench's house with its navmesh built, for the query benchmarks.
struct HouseMesh {
    platform::World world;
    Navigation nav;
    HouseMesh() {
        bench::BuildHouse(world);
        nav.Build(CollectSceneGeometry(world));
    }
};

void BM_NavMeshPathQueryHouse(benchmark::State& state) {
    HouseMesh house;
    Navigation& nav = house.nav;
    NavMeshPath path;
    int corners = 0, incomplete = 0;
    for (const auto& [a, b] : RoomPairs()) {
        if (!nav.CalculatePath(a, b, path) || path.status != NavMeshPathStatus::PathComplete)
            ++incomplete;
        corners += static_cast<int>(path.corners.size());
    }
    if (incomplete) state.SkipWithError("a room cannot be reached from another");
    CountChanged(state, nav, RoomPairs());
    TimeQueries(state, [&](const Vec3& a, const Vec3& b) {
        nav.CalculatePath(a, b, path);
        return path.corners.size();
    });
    state.counters["polygons"] = nav.polygonCount();
    state.counters["corners"] = corners;  // over the 132 paths
}
BENCHMARK(BM_NavMeshPathQueryHouse)->Unit(benchmark::kMillisecond);

// The same query asked again, as the path line and the bots do each step while
// the player stands still (about half of the queries of the story and night
// autoplays repeat one of the last two): each room pair twice in a row, timed
// the second time. The rotation through 132 pairs keeps the first asks fresh
// searches, so BM_NavMeshPathQueryHouse above stays the cost of a search.
void BM_NavMeshPathQueryHouseAgain(benchmark::State& state) {
    HouseMesh house;
    Navigation& nav = house.nav;
    NavMeshPath path;
    auto ask = [&](const Vec3& a, const Vec3& b) {
        nav.CalculatePath(a, b, path);
        return path.corners.size();
    };
    TimeQueries(state, ask, ask);
}
BENCHMARK(BM_NavMeshPathQueryHouseAgain)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathQueryHouse_Detour(benchmark::State& state) {
    HouseMesh house;
    Navigation& nav = house.nav;
    testsupport::DetourReference detour(nav.TileData());
    if (!detour.ok()) return state.SkipWithError("Detour refused the tile");
    NavMeshPath path;
    // The corners as Detour returns them: the calls alone, as timed before.
    TimeQueries(state, [&](const Vec3& a, const Vec3& b) {
        detour.Path(a, b, path, /*detailHeights=*/false);
        return path.corners.size();
    });
}
BENCHMARK(BM_NavMeshPathQueryHouse_Detour)->Unit(benchmark::kMillisecond);

// The game's own house, as the story levels ask it: from each level's start
// and from every path marker of every level to every other one (the path line
// runs from where the player stands to the marker the level shows). Level 0
// is opened as a player opens it, and the points off its mesh are left out.
std::vector<Vec3> StoryPoints(const GameManager& gm) {
    std::vector<Vec3> points;
    for (const auto& start : gm.playerPosition)
        if (start) points.push_back(start->position());
    std::vector<const platform::Transform*> todo;
    for (const auto& level : gm.levels)
        if (level) todo.push_back(&level->transform());
    while (!todo.empty()) {
        const platform::Transform* t = todo.back();
        todo.pop_back();
        for (const platform::Transform* child : t->children()) todo.push_back(child);
        if (t->gameObject().CompareTag("Path")) points.push_back(t->position());
    }
    return points;
}

void BM_NavMeshPathQueryStoryHouse(benchmark::State& state) {
    bench::GameAt game(game::scenes::Story, [] { GameManager::levelIndex = 0; }, 1);
    auto* gm = game.world ? game.world->FindObjectOfType<GameManager>() : nullptr;
    if (!gm) return state.SkipWithError("the story scene did not open");
    auto& nav = game.world->Facility<Navigation>();
    const std::vector<Vec3> points = StoryPoints(*gm);
    std::vector<std::pair<Vec3, Vec3>> pairs;
    NavMeshPath path;
    int corners = 0;
    for (const Vec3& a : points)
        for (const Vec3& b : points)
            if (&a != &b && nav.CalculatePath(a, b, path) &&
                path.status == NavMeshPathStatus::PathComplete) {
                pairs.emplace_back(a, b);
                corners += static_cast<int>(path.corners.size());
            }
    CountChanged(state, nav, pairs);
    // Consecutive pairs differ in their end, so none is a kept answer.
    TimeQueries(
        state,
        [&](const Vec3& a, const Vec3& b) {
            nav.CalculatePath(a, b, path);
            return path.corners.size();
        },
        [](const Vec3&, const Vec3&) {}, pairs);
    state.counters["polygons"] = nav.polygonCount();
    state.counters["queries"] = static_cast<double>(pairs.size());
    state.counters["corners"] = corners;
}
BENCHMARK(BM_NavMeshPathQueryStoryHouse)->Unit(benchmark::kMillisecond);

// The nearest polygon and point of a query's end alone, in the game's house
// with the default extents: ours beside Detour's findNearestPoly, on the same
// points (the story's starts and path markers, each also moved about by up to
// a metre sideways and half a metre up or down, as a player stands). With
// `Heights`, the detailed surface's height at each nearest point instead, as
// a path's corners take it: ours beside Detour's getPolyHeight.
template <bool Ours, bool Heights>
void NearestStoryHouse(benchmark::State& state) {
    bench::GameAt game(game::scenes::Story, [] { GameManager::levelIndex = 0; }, 1);
    auto* gm = game.world ? game.world->FindObjectOfType<GameManager>() : nullptr;
    if (!gm) return state.SkipWithError("the story scene did not open");
    testsupport::DetourReference detour(game.world->Facility<Navigation>().TileData());
    NearestPolygon ours;
    if (!detour.ok() || !ours.Init(detour.nav(), detour.filter()))
        return state.SkipWithError("the house's tile was refused");
    std::vector<Vec3> points;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> side(-1, 1), up(-0.5f, 0.5f);
    for (const Vec3& p : StoryPoints(*gm)) {
        points.push_back(p);
        for (int i = 0; i < 7; ++i) points.push_back(p + Vec3(side(random), up(random), side(random)));
    }
    const float extents[3] = {1, 2, 1};
    std::vector<std::pair<dtPolyRef, Vec3>> onMesh;
    for (const Vec3& p : points) {
        dtPolyRef ref = 0;
        Vec3 nearest;
        detour.query().findNearestPoly(&p.x, extents, &detour.filter(), &ref, &nearest.x);
        if (ref) onMesh.emplace_back(ref, nearest);
    }
    int found = 0;
    for (auto _ : state) {
        if constexpr (Heights) {
            for (const auto& [ref, p] : onMesh) {
                float h = 0;
                if constexpr (Ours)
                    found += ours.Height(ref, &p.x, h);
                else
                    found += dtStatusSucceed(detour.query().getPolyHeight(ref, &p.x, &h));
                benchmark::DoNotOptimize(h);
            }
        } else {
            for (const Vec3& p : points) {
                dtPolyRef ref = 0;
                float nearest[3];
                if constexpr (Ours)
                    ours.Find(&p.x, extents, ref, nearest);
                else
                    detour.query().findNearestPoly(&p.x, extents, &detour.filter(), &ref, nearest);
                benchmark::DoNotOptimize(ref);
                benchmark::DoNotOptimize(nearest);
                found += ref != 0;
            }
        }
    }
    const std::size_t asked = Heights ? onMesh.size() : points.size();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(asked));
    state.counters["asked"] = static_cast<double>(asked);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
void BM_NavMeshNearestStoryHouse(benchmark::State& state) {
    NearestStoryHouse<true, false>(state);
}
void BM_NavMeshNearestStoryHouse_Detour(benchmark::State& state) {
    NearestStoryHouse<false, false>(state);
}
void BM_NavMeshHeightStoryHouse(benchmark::State& state) {
    NearestStoryHouse<true, true>(state);
}
void BM_NavMeshHeightStoryHouse_Detour(benchmark::State& state) {
    NearestStoryHouse<false, true>(state);
}
BENCHMARK(BM_NavMeshNearestStoryHouse);
BENCHMARK(BM_NavMeshNearestStoryHouse_Detour);
BENCHMARK(BM_NavMeshHeightStoryHouse);
BENCHMARK(BM_NavMeshHeightStoryHouse_Detour);

// The corners of a corridor alone: our string pulling (StraightPath) beside
// Detour's findStraightPath on the same corridors, those the path queries
// hand it (our search's, the ends clamped as SearchPath clamps them), for
// every pair of points that snaps: the bench's room pairs, or the story's
// starts and path markers in the game's house. Both are checked to agree
// before they are timed.
struct Corridors {
    testsupport::DetourReference detour;
    StraightPath ours;
    struct Corridor {
        float start[3], end[3];
        std::vector<dtPolyRef> polys;
    };
    std::vector<Corridor> all;
    const char* error = nullptr;

    Corridors(const Navigation& nav, const std::vector<Vec3>& points) : detour(nav.TileData()) {
        PolygonSearch search;
        if (!detour.ok() || !ours.Init(detour.nav()) ||
            !search.Init(detour.nav(), detour.filter(), 2048)) {
            error = "the tile was refused";
            return;
        }
        for (const Vec3& a : points)
            for (const Vec3& b : points) {
                testsupport::DetourReference::Corridor c;
                if (&a == &b || !detour.FindCorridor(a, b, c)) continue;
                dtPolyRef polys[512];
                bool reached = false;
                const int n = search.FindPath(c.start, c.end, c.from, c.to, polys, 512, reached);
                if (n == 0) continue;
                Corridor& k = all.emplace_back();
                std::copy(c.from, c.from + 3, k.start);
                std::copy(c.to, c.to + 3, k.end);
                if (!reached) detour.query().closestPointOnPoly(polys[n - 1], k.end, k.end, nullptr);
                k.polys.assign(polys, polys + n);
            }
        float p[2][256 * 3];
        unsigned char f[2][256];
        dtPolyRef r[2][256];
        for (const Corridor& c : all) {
            int n[2] = {0, 0};
            const int size = static_cast<int>(c.polys.size());
            const dtStatus a = ours.Find(c.start, c.end, c.polys.data(), size, p[0], f[0], r[0],
                                         &n[0], 256);
            const dtStatus b = detour.query().findStraightPath(c.start, c.end, c.polys.data(), size,
                                                               p[1], f[1], r[1], &n[1], 256);
            if (a != b || n[0] != n[1] || std::memcmp(p[0], p[1], sizeof(float) * 3 * n[0]) != 0 ||
                std::memcmp(f[0], f[1], n[0]) != 0 ||
                std::memcmp(r[0], r[1], sizeof(dtPolyRef) * n[0]) != 0)
                error = "our corners differ from Detour's";
        }
    }
};

template <bool Ours>
void TimeCorners(benchmark::State& state, const Navigation& nav, const std::vector<Vec3>& points) {
    const Corridors set(nav, points);
    if (set.error) return state.SkipWithError(set.error);
    float corners[256 * 3];
    unsigned char flags[256];
    dtPolyRef refs[256];
    std::vector<double> micros;
    int total = 0;
    for (auto _ : state) {
        total = 0;
        for (const Corridors::Corridor& c : set.all) {
            const int size = static_cast<int>(c.polys.size());
            int n = 0;
            const auto t0 = std::chrono::steady_clock::now();
            if constexpr (Ours)
                set.ours.Find(c.start, c.end, c.polys.data(), size, corners, flags, refs, &n, 256);
            else
                set.detour.query().findStraightPath(c.start, c.end, c.polys.data(), size, corners,
                                                    flags, refs, &n, 256);
            benchmark::DoNotOptimize(corners);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
            total += n;
        }
    }
    std::sort(micros.begin(), micros.end());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.all.size()));
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["corridors"] = static_cast<double>(set.all.size());
    state.counters["corners"] = total;
}

std::vector<Vec3> RoomPoints() {
    std::vector<Vec3> points;
    for (const auto& [a, b] : RoomPairs())
        if (std::find(points.begin(), points.end(), a) == points.end()) points.push_back(a);
    return points;
}

void BM_NavMeshCornersHouse(benchmark::State& state) {
    HouseMesh house;
    TimeCorners<true>(state, house.nav, RoomPoints());
}
void BM_NavMeshCornersHouse_Detour(benchmark::State& state) {
    HouseMesh house;
    TimeCorners<false>(state, house.nav, RoomPoints());
}
BENCHMARK(BM_NavMeshCornersHouse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshCornersHouse_Detour)->Unit(benchmark::kMillisecond);

template <bool Ours>
void CornersStoryHouse(benchmark::State& state) {
    bench::GameAt game(game::scenes::Story, [] { GameManager::levelIndex = 0; }, 1);
    auto* gm = game.world ? game.world->FindObjectOfType<GameManager>() : nullptr;
    if (!gm) return state.SkipWithError("the story scene did not open");
    TimeCorners<Ours>(state, game.world->Facility<Navigation>(), StoryPoints(*gm));
}
void BM_NavMeshCornersStoryHouse(benchmark::State& state) {
    CornersStoryHouse<true>(state);
}
void BM_NavMeshCornersStoryHouse_Detour(benchmark::State& state) {
    CornersStoryHouse<false>(state);
}
BENCHMARK(BM_NavMeshCornersStoryHouse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshCornersStoryHouse_Detour)->Unit(benchmark::kMillisecond);

}  // namespace
