#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <iterator>
#include <memory>
#include <string>

#include "platform/app/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCollector.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/PolygonSearch.h"
#include "platform/navigation/StraightPath.h"
#include "platform/scene/World.h"
#include "support/DetourReference.h"
#include "support/NearestCheck.h"
#include "support/TempFiles.h"

using namespace platform;
using namespace platform::navigation;

namespace {

constexpr float kNavigationFrame = 1.0f / 60.0f;

GameObject* AddBox(World& world, const std::string& name, Vec3 position, Vec3 size,
                   bool walkable = true) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->size = size;
    g->walkable = walkable;
    return o;
}

// A 10 x 10 m floor (top at y = 0) with a 6 m wide wall across its middle
// and, in the +x half, a closed pen of walls.
void BuildRoom(World& world) {
    AddBox(world, "Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
    AddBox(world, "Wall", {0, 1, 0}, {6, 2, 1}, false);
    AddBox(world, "PenN", {3.5f, 1, 4.5f}, {3, 2, 0.2f}, false);
    AddBox(world, "PenS", {3.5f, 1, 2.5f}, {3, 2, 0.2f}, false);
    AddBox(world, "PenE", {4.9f, 1, 3.5f}, {0.2f, 2, 2.2f}, false);
    AddBox(world, "PenW", {2.1f, 1, 3.5f}, {0.2f, 2, 2.2f}, false);
}

struct NavigationRoom {
    World world;
    Navigation& nav = world.Facility<Navigation>();
    explicit NavigationRoom(const std::filesystem::path& cacheDir = {}) {
        nav.cacheDir = cacheDir;
        BuildRoom(world);
        EXPECT_TRUE(nav.BuildFromScene(world));
    }
};

// Whether the navmesh covers the floor point `p` (not the top of something above it).
bool WalkableAt(const Navigation& nav, const Vec3& p) {
    NavMeshHit hit;
    return nav.SamplePosition(p, hit, 0.25f) && std::abs(hit.position.x - p.x) < 0.05f &&
           std::abs(hit.position.z - p.z) < 0.05f;
}

bool InsideWallFootprint(const Vec3& p) {
    return std::abs(p.x) < 3 && std::abs(p.z) < 0.5f;
}

// Samples every segment of a polyline finely.
template <class F>
void ForEachSample(const std::vector<Vec3>& corners, F&& f) {
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (int s = 0; s <= 50; ++s) f(glm::mix(corners[i - 1], corners[i], s / 50.0f));
}

TEST(NavigationPath, GoesAroundAnObstacle) {
    NavigationRoom room;
    NavMeshPath path;
    ASSERT_TRUE(room.nav.CalculatePath({0, 0, -3}, {0, 0, 3}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, 0, 0.05f);
    EXPECT_NEAR(path.corners.front().z, -3, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 0, 0.05f);
    EXPECT_NEAR(path.corners.back().z, 3, 0.05f);
    // Around the wall's end (3 m out and back): longer than the straight 6 m.
    EXPECT_GT(path.Length(), 2 * std::hypot(3.0f, 3.0f) - 0.1f);
    ForEachSample(path.corners, [](const Vec3& p) {
        EXPECT_FALSE(InsideWallFootprint(p)) << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.15f);
    });
    // The 2 m wall is solid: no floor inside it, although an agent would fit
    // between its bottom and top faces.
    EXPECT_FALSE(WalkableAt(room.nav, {0, 0, 0}));
    EXPECT_FALSE(WalkableAt(room.nav, {2, 0, 0}));
    EXPECT_TRUE(WalkableAt(room.nav, {0, 0, 1}));
}

struct QueryCase {
    const char* name;
    Vec3 from, to;
    bool found;
    NavMeshPathStatus status;
};
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(NavigationQuery, SnapsOrFailsCleanly) {
    NavigationRoom room;
    const QueryCase& c = GetParam();
    NavMeshPath path;
    EXPECT_EQ(room.nav.CalculatePath(c.from, c.to, path), c.found);
    EXPECT_EQ(path.status, c.status);
    if (!c.found) {
        EXPECT_TRUE(path.corners.empty());
        return;
    }
    ASSERT_GE(path.corners.size(), 2u);
    // Snapped points lie on the floor.
    EXPECT_NEAR(path.corners.front().y, 0, 0.15f);
    EXPECT_NEAR(path.corners.back().y, 0, 0.15f);
    if (c.status == NavMeshPathStatus::PathPartial) {
        // Ends outside the pen, at the wall nearest the goal.
        const Vec3 end = path.corners.back();
        EXPECT_FALSE(end.x > 2.2f && end.x < 4.8f && end.z > 2.6f && end.z < 4.4f);
        EXPECT_LT(glm::distance(end, c.to), 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationQuery,
    ::testing::Values(
        QueryCase{"StartHalfAMetreAboveTheFloor",
                  {-4, 0.5f, -4},
                  {-4, 0, 4},
                  true,
                  NavMeshPathStatus::PathComplete},
        QueryCase{"StartFarAboveTheMesh",
                  {-4, 10, -4},
                  {-4, 0, 4},
                  false,
                  NavMeshPathStatus::PathInvalid},
        QueryCase{"EndFarOutsideTheFloor",
                  {-4, 0, -4},
                  {30, 0, 0},
                  false,
                  NavMeshPathStatus::PathInvalid},
        QueryCase{"EndJustOffTheEdgeSnapsBack",
                  {-4, 0, -4},
                  {-5.5f, 0, -4},
                  true,
                  NavMeshPathStatus::PathComplete},
        QueryCase{"EndInsideAClosedPen",
                  {-4, 0, 4},
                  {3.5f, 0, 3.5f},
                  true,
                  NavMeshPathStatus::PathPartial},
        QueryCase{"NotANumber", {NAN, 0, 0}, {0, 0, 3}, false, NavMeshPathStatus::PathInvalid}));

// Kept answers are exactly what a navmesh that was never asked before gives,
// whatever came between: repeats, interleaved queries, failures, more queries
// than are kept, a signed zero, other extents and a rebuilt mesh.
TEST(NavigationPath, KeptAnswersAreWhatAFreshSearchGives) {
    NavigationRoom room;
    const Vec3 around[2] = {{0, 0, -3}, {0, 0, 3}};
    const Vec3 pen[2] = {{-4, 0, 4}, {3.5f, 0, 3.5f}};
    const Vec3 off[2] = {{-4, 0, -4}, {30, 0, 0}};
    const Vec3 zero[2] = {{-4, 0, 0.0f}, {-4, 0, 4}};
    const Vec3 negZero[2] = {{-4, 0, -0.0f}, {-4, 0, 4}};
    const Vec3 high[2] = {{-4, 1.5f, -4}, {-4, 0, 4}};
    const std::vector<const Vec3*> order = {around, around, pen,  around, off,  off,  pen,
                                            zero,   negZero, high, zero,  around, pen, negZero};
    auto expectFresh = [](World& world, const Vec3* q, const Vec3& extents, bool found,
                          const NavMeshPath& got) {
        Navigation fresh;
        fresh.queryExtents = extents;
        ASSERT_TRUE(fresh.Build(CollectSceneGeometry(world)));
        NavMeshPath want;
        EXPECT_EQ(fresh.CalculatePath(q[0], q[1], want), found);
        EXPECT_EQ(got.status, want.status);
        ASSERT_EQ(got.corners.size(), want.corners.size());
        for (std::size_t i = 0; i < want.corners.size(); ++i)
            EXPECT_EQ(std::memcmp(&got.corners[i], &want.corners[i], sizeof(Vec3)), 0) << i;
    };
    NavMeshPath path;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const bool found = room.nav.CalculatePath(order[i][0], order[i][1], path);
        expectFresh(room.world, order[i], room.nav.queryExtents, found, path);
    }
    // A start 1.5 m up only snaps with the default extents.
    ASSERT_TRUE(room.nav.CalculatePath(high[0], high[1], path));
    room.nav.queryExtents = {1, 1, 1};
    EXPECT_FALSE(room.nav.CalculatePath(high[0], high[1], path));
    expectFresh(room.world, high, room.nav.queryExtents, false, path);
    room.nav.queryExtents = {1, 2, 1};
    // Open the pen: the same query now reaches the goal.
    ASSERT_TRUE(room.nav.CalculatePath(pen[0], pen[1], path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    room.world.Find("PenW")->SetActive(false);
    ASSERT_TRUE(room.nav.BuildFromScene(room.world));
    ASSERT_TRUE(room.nav.CalculatePath(pen[0], pen[1], path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    expectFresh(room.world, pen, room.nav.queryExtents, true, path);
}

// Three by two rooms joined by doorways, a table and a shelf in each: long
// searches through several rooms, with ties between ways round the furniture.
void BuildRooms(World& world) {
    AddBox(world, "Floor", {0, -0.1f, 0}, {12, 0.2f, 8});
    for (int c = 1; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            const float x = -6 + 4.0f * c, z0 = -4 + 4.0f * r;
            AddBox(world, "WallZ", {x, 1, z0 + 0.75f}, {0.2f, 2, 1.5f}, false);
            AddBox(world, "WallZ", {x, 1, z0 + 3.25f}, {0.2f, 2, 1.5f}, false);
        }
    for (int c = 0; c < 3; ++c) {
        const float x0 = -6 + 4.0f * c;
        AddBox(world, "WallX", {x0 + 0.75f, 1, 0}, {1.5f, 2, 0.2f}, false);
        AddBox(world, "WallX", {x0 + 3.25f, 1, 0}, {1.5f, 2, 0.2f}, false);
        for (int r = 0; r < 2; ++r) {
            const float cx = x0 + 2, cz = -2 + 4.0f * r;
            AddBox(world, "Table", {cx + 0.6f, 0.4f, cz + 0.5f}, {0.8f, 0.8f, 0.6f}, false);
            AddBox(world, "Shelf", {cx - 1.2f, 1, cz - 1.1f}, {0.4f, 2, 1.0f}, false);
        }
    }
}

// The two fixtures the path queries are compared with Detour's on, and the
// area random query points are drawn from.
struct QueryFixture {
    const char* name;
    void (*build)(World&);
    float halfX, halfZ;
};
constexpr QueryFixture kQueryFixtures[] = {
    {"Room", BuildRoom, 5.5f, 5.5f},
    {"Rooms", BuildRooms, 6.5f, 4.5f},
};

// A fixture's world with its navmesh built, and Detour's copy of the mesh.
struct FixtureMesh {
    World world;
    Navigation& nav;
    std::unique_ptr<testsupport::DetourReference> detour;
    explicit FixtureMesh(const QueryFixture& f) : nav(world.Facility<Navigation>()) {
        f.build(world);
        if (nav.BuildFromScene(world))
            detour = std::make_unique<testsupport::DetourReference>(nav.TileData());
    }
    bool ok() const { return detour && detour->ok(); }
};

// Whatever the corridor, a query snaps its ends as Detour does, finds a path
// exactly when Detour does, with the same status, and a cut-off path (its goal
// cannot be reached) has Detour's corners to the bit.
TEST(NavigationPath, EndsAndCutOffPathsAreDetoursForRandomQueries) {
    for (const QueryFixture& f : kQueryFixtures) {
        SCOPED_TRACE(f.name);
        FixtureMesh mesh(f);
        ASSERT_TRUE(mesh.ok());
        Navigation& nav = mesh.nav;
        testsupport::DetourReference& detour = *mesh.detour;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-f.halfX, f.halfX), z(-f.halfZ, f.halfZ),
            y(-0.2f, 1.2f);
        const auto same = [](const Vec3& p, const Vec3& q) {
            return std::memcmp(&p, &q, sizeof(Vec3)) == 0;
        };
        int compared = 0, partial = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vec3 a(x(random), y(random), z(random)), b(x(random), y(random), z(random));
            NavMeshPath ours, want;
            const bool found = nav.CalculatePath(a, b, ours);
            ASSERT_EQ(found, detour.Path(a, b, want)) << i;
            ASSERT_EQ(ours.status, want.status) << i;
            if (!found) continue;
            ASSERT_FALSE(ours.corners.empty()) << i;
            EXPECT_TRUE(same(ours.corners.front(), want.corners.front())) << i;
            EXPECT_TRUE(same(ours.corners.back(), want.corners.back())) << i;
            if (ours.status == NavMeshPathStatus::PathPartial) {
                ++partial;
                ASSERT_EQ(ours.corners.size(), want.corners.size()) << i;
                for (std::size_t k = 0; k < want.corners.size(); ++k)
                    EXPECT_TRUE(same(ours.corners[k], want.corners[k])) << i << " corner " << k;
            }
            ++compared;
        }
        EXPECT_GT(compared, 1000);
        if (std::string(f.name) == "Room") {
            EXPECT_GT(partial, 50);
        }
    }
}

// A reachable goal's corridor comes from the doorway table: it runs from the
// start polygon to the goal's through neighbours, no polygon twice, and its
// walk through the doorway midpoints is never longer than that of the
// corridor Detour's A* finds (which is no shortest walk: a polygon's position
// stays at the edge where it was first reached). An unreachable goal, and
// every goal with the table off, gets Detour's corridor exactly.
TEST(NavigationPath, RoutesAreNoLongerThanDetoursAndSearchesAreDetours) {
    for (const QueryFixture& f : kQueryFixtures) {
        SCOPED_TRACE(f.name);
        FixtureMesh mesh(f);
        ASSERT_TRUE(mesh.ok());
        testsupport::DetourReference& detour = *mesh.detour;
        PolygonSearch routes, search;
        ASSERT_TRUE(routes.Init(detour.nav(), detour.filter(), 2048));
        ASSERT_TRUE(search.Init(detour.nav(), detour.filter(), 2048, false));
        ASSERT_TRUE(routes.hasRoutes());
        ASSERT_FALSE(search.hasRoutes());

        // The walk from the start through each doorway's midpoint to the goal.
        const auto walk = [&](const testsupport::DetourReference::Corridor& c,
                              const dtPolyRef* polys, int n) {
            float at[3] = {c.from[0], c.from[1], c.from[2]}, length = 0;
            const auto to = [&](const float* p) {
                length += std::sqrt((p[0] - at[0]) * (p[0] - at[0]) +
                                    (p[1] - at[1]) * (p[1] - at[1]) +
                                    (p[2] - at[2]) * (p[2] - at[2]));
                std::copy(p, p + 3, at);
            };
            for (int k = 1; k < n; ++k) {
                float mid[3];
                if (!detour.Midpoint(polys[k - 1], polys[k], mid)) return -1.0f;
                to(mid);
            }
            to(c.to);
            return length;
        };
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(-f.halfX, f.halfX), z(-f.halfZ, f.halfZ);
        int routed = 0, differ = 0, cut = 0;
        for (int i = 0; i < 3000; ++i) {
            testsupport::DetourReference::Corridor want;
            if (!detour.FindCorridor({x(random), 0.2f, z(random)}, {x(random), 0.2f, z(random)},
                                     want))
                continue;
            const auto n = static_cast<int>(want.polys.size());
            dtPolyRef ours[512], plain[512];
            bool oursReached = false, plainReached = false;
            const int no = routes.FindPath(want.start, want.end, want.from, want.to, ours, 512,
                                           oursReached);
            const int np = search.FindPath(want.start, want.end, want.from, want.to, plain, 512,
                                           plainReached);
            ASSERT_EQ(std::vector<dtPolyRef>(plain, plain + np), want.polys) << i;
            ASSERT_EQ(oursReached, want.reached()) << i;
            if (!want.reached()) {
                ++cut;
                ASSERT_EQ(std::vector<dtPolyRef>(ours, ours + no), want.polys) << i;
                continue;
            }
            ++routed;
            ASSERT_GT(no, 0) << i;
            EXPECT_EQ(ours[0], want.start) << i;
            EXPECT_EQ(ours[no - 1], want.end) << i;
            std::vector<dtPolyRef> sorted(ours, ours + no);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << i;
            const float mine = walk(want, ours, no), theirs = walk(want, want.polys.data(), n);
            ASSERT_GE(mine, 0.0f) << i << ": a step of the corridor is not to a neighbour";
            EXPECT_LE(mine, theirs + 1e-4f * theirs) << i;
            differ += std::vector<dtPolyRef>(ours, ours + no) != want.polys;
        }
        EXPECT_GT(routed, 1000);
        EXPECT_GT(differ, 0) << "no query told the routes from the search";
        if (std::string(f.name) == "Room") {
            EXPECT_GT(cut, 50);
        }
    }
}

// The nearest polygon, its point and the surface's height are our own; they
// must be Detour's to the bit, ties and the climb rule included. What ours
// cannot answer is left to Detour, and what Detour refuses ours refuses.
TEST(NavigationNearest, AnswersAreDetoursToTheBit) {
    for (const QueryFixture& f : kQueryFixtures) {
        SCOPED_TRACE(f.name);
        FixtureMesh mesh(f);
        ASSERT_TRUE(mesh.ok());
        const testsupport::NearestCheck check(mesh.nav.TileData(), 5, 3000);
        ASSERT_EQ(check.setup, "");
        EXPECT_EQ(check.mismatches, 0) << check.first;
        EXPECT_GT(check.found, check.compared / 4);

        const testsupport::DetourReference& detour = *mesh.detour;
        NearestPolygon ours;
        ASSERT_TRUE(ours.Init(detour.nav(), detour.filter()));
        const float nan = std::nanf(""), inf = INFINITY;
        const float ext[3] = {1, 2, 1};
        dtPolyRef ref = 0;
        float point[3], h = 0;
        for (const Vec3& p : {Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(1e12f, 0, 0)})
            EXPECT_FALSE(ours.Find(&p.x, ext, ref, point)) << p.x << " " << p.y;
        const float wide[3] = {1, inf, 1}, floor[3] = {-4, 0, -3};  // on open floor in both
        EXPECT_FALSE(ours.Find(floor, wide, ref, point));
        ASSERT_TRUE(ours.Find(floor, ext, ref, point));
        ASSERT_NE(ref, 0u);
        const float noX[3] = {nan, 0, -3};
        EXPECT_FALSE(ours.Height(ref, noX, h));
        EXPECT_FALSE(ours.Height(0, floor, h));
        EXPECT_FALSE(ours.Height(ref + (1u << 30), floor, h));  // another salt: another mesh
        EXPECT_TRUE(ours.Height(ref, floor, h));
        EXPECT_NEAR(h, 0, 0.1f);
        EXPECT_FALSE(NearestPolygon().Find(floor, ext, ref, point));  // not set up
    }
}

// Our corners of a corridor must be Detour's findStraightPath's to the bit,
// with its flags, polygons, count and status, for the corridors of random
// queries and for what a caller may hand it besides: buffers too small for
// every corner, start and end off the corridor's end polygons, a corridor of
// one polygon, corridors with a step that is no neighbour or no polygon.
TEST(NavigationPath, StraightPathIsDetoursForRandomCorridors) {
    // A corridor as findStraightPath takes it.
    struct Corridor {
        float start[3], end[3];
        dtPolyRef polys[512];
        int count = 0;
    };
    // Each case changes a query's corridor (and the buffer size) before both
    // are asked for its corners.
    struct Query {
        Corridor& c;
        int& max;
        std::mt19937& random;
        Vec3 a, b;  // the query's own points, off the mesh and above the floor
        const dtMeshTile& tile;
        dtPolyRef base;

        int Pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
        // A point on an edge of the corridor's polygon `k`, or a hair off it
        // (either side of the 1 mm within which a start counts as on a portal).
        void OnEdge(int k, float* p) {
            const dtPoly& poly = tile.polys[c.polys[k] - base];
            const int e = Pick(poly.vertCount);
            const float* v0 = &tile.verts[poly.verts[e] * 3];
            const float* v1 = &tile.verts[poly.verts[(e + 1) % poly.vertCount] * 3];
            const float u = static_cast<float>(Pick(5)) / 4;
            for (int i = 0; i < 3; ++i) p[i] = v0[i] + (v1[i] - v0[i]) * u;
            const float off[] = {0, 0, 0.0009f, -0.0009f, 0.0011f, -0.0011f, 0.005f, -0.005f};
            p[0] += off[Pick(8)];
            p[2] += off[Pick(8)];
        }
    };
    struct Case {
        const char* name;
        void (*change)(Query& q);
    };
    const Case cases[] = {
        {"as searched", [](Query&) {}},
        {"small buffer", [](Query& q) { q.max = 1 + q.Pick(6); }},
        {"raw ends",
         [](Query& q) {
             std::memcpy(q.c.start, &q.a.x, sizeof q.c.start);
             std::memcpy(q.c.end, &q.b.x, sizeof q.c.end);
         }},
        {"ends on edges",  // on the first portal, at vertices, on walls
         [](Query& q) {
             q.OnEdge(0, q.c.start);
             q.OnEdge(q.c.count - 1, q.c.end);
         }},
        {"one polygon",
         [](Query& q) {
             q.c.count = 1;
             if (q.Pick(2)) std::memcpy(q.c.start, &q.a.x, sizeof q.c.start);
             if (q.Pick(2)) std::memcpy(q.c.end, &q.b.x, sizeof q.c.end);
             if (q.Pick(4) == 0) q.max = 1;
         }},
        {"reversed",
         [](Query& q) {
             std::reverse(q.c.polys, q.c.polys + q.c.count);
             for (int k = 0; k < 3; ++k) std::swap(q.c.start[k], q.c.end[k]);
         }},
        {"broken step",  // a step replaced by any polygon, one dropped, or one repeated
         [](Query& q) {
             if (q.c.count < 2) return;
             const int at = 1 + q.Pick(q.c.count - 1);
             switch (q.Pick(3)) {
                 case 0:
                     q.c.polys[at] =
                         q.base | static_cast<dtPolyRef>(q.Pick(q.tile.header->polyCount));
                     break;
                 case 1:
                     std::copy(q.c.polys + at + 1, q.c.polys + q.c.count--, q.c.polys + at);
                     break;
                 default:
                     q.c.polys[at] = q.c.polys[at - 1];
                     break;
             }
             if (q.Pick(4) == 0) q.max = 1 + q.Pick(4);
         }},
        {"no polygon",  // a ref of nothing in the middle or at either end
         [](Query& q) {
             const dtPolyRef bad[] = {0, q.base | static_cast<dtPolyRef>(q.tile.header->polyCount),
                                      q.base - 1};
             q.c.polys[q.Pick(q.c.count)] = bad[q.Pick(3)];
         }},
    };
    for (const QueryFixture& f : kQueryFixtures) {
        SCOPED_TRACE(f.name);
        FixtureMesh mesh(f);
        ASSERT_TRUE(mesh.ok());
        const testsupport::DetourReference& detour = *mesh.detour;
        StraightPath ours;
        ASSERT_TRUE(ours.Init(detour.nav()));
        PolygonSearch routes;
        ASSERT_TRUE(routes.Init(detour.nav(), detour.filter(), 2048));
        const dtMeshTile& tile = *detour.nav().getTile(0);
        const dtPolyRef base = detour.nav().getPolyRefBase(&tile);
        std::mt19937 random(23);
        std::uniform_real_distribution<float> x(-f.halfX, f.halfX), z(-f.halfZ, f.halfZ),
            y(-0.2f, 1.2f);
        int truncated = 0, partial = 0, failed = 0, bent = 0;
        for (int i = 0; i < 1500; ++i) {
            const Vec3 a(x(random), y(random), z(random)), b(x(random), y(random), z(random));
            // Detour's corridor and ours (by the doorway table where the goal
            // is reachable), each ending as a path query ends it.
            testsupport::DetourReference::Corridor found;
            if (!mesh.detour->FindCorridor(a, b, found)) continue;
            Corridor searched[2];
            bool reached = false;
            searched[0].count = static_cast<int>(found.polys.size());
            std::copy(found.polys.begin(), found.polys.end(), searched[0].polys);
            searched[1].count = routes.FindPath(found.start, found.end, found.from, found.to,
                                                searched[1].polys, 512, reached);
            if (searched[1].count == 0) continue;
            for (Corridor& c : searched) {
                std::copy(found.from, found.from + 3, c.start);
                std::copy(found.to, found.to + 3, c.end);
                if (c.polys[c.count - 1] != found.end)
                    detour.query().closestPointOnPoly(c.polys[c.count - 1], c.end, c.end, nullptr);
            }
            for (const Corridor& s : searched) {
                for (const Case& tc : cases) {
                    SCOPED_TRACE(tc.name);
                    Corridor c = s;
                    int max = 256;
                    Query q{c, max, random, a, b, tile, base};
                    tc.change(q);
                    float want[256 * 3], got[256 * 3];
                    unsigned char wantFlags[256], gotFlags[256];
                    dtPolyRef wantRefs[256], gotRefs[256];
                    int wantCount = -1, gotCount = -1;
                    const dtStatus wantStatus =
                        detour.query().findStraightPath(c.start, c.end, c.polys, c.count, want,
                                                        wantFlags, wantRefs, &wantCount, max);
                    const dtStatus gotStatus = ours.Find(c.start, c.end, c.polys, c.count, got,
                                                         gotFlags, gotRefs, &gotCount, max);
                    ASSERT_EQ(gotStatus, wantStatus) << i;
                    ASSERT_EQ(gotCount, wantCount) << i;
                    for (int k = 0; k < wantCount; ++k) {
                        ASSERT_EQ(std::memcmp(&got[3 * k], &want[3 * k], 3 * sizeof(float)), 0)
                            << i << " corner " << k;
                        ASSERT_EQ(gotFlags[k], wantFlags[k]) << i << " corner " << k;
                        ASSERT_EQ(gotRefs[k], wantRefs[k]) << i << " corner " << k;
                    }
                    truncated += dtStatusDetail(wantStatus, DT_BUFFER_TOO_SMALL);
                    partial += dtStatusDetail(wantStatus, DT_PARTIAL_RESULT);
                    failed += dtStatusFailed(wantStatus);
                    bent += wantCount > 2;
                }
            }
        }
        // The random cases reach every way out.
        EXPECT_GT(truncated, 100);
        EXPECT_GT(partial, 100);
        EXPECT_GT(failed, 50);
        EXPECT_GT(bent, 500);
    }
}

TEST(NavigationBuild, BadGeometryIsSkippedWithAnErrorAndNoGeometryMeansNoMesh) {
    World world;
    auto& nav = world.Facility<Navigation>();
    log::LogCapture logs;
    AddBox(world, "Flat", {0, 0, 0}, {4, 0, 4});
    AddBox(world, "Inside", {0, 0, 0}, {-1, 1, 1});
    EXPECT_TRUE(nav.BuildFromScene(world));
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_TRUE(logs.Contains(log::Level::Error, "NavMeshGeometry on 'Flat'"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "NavMeshGeometry on 'Inside'"));
    NavMeshPath path;
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST(NavigationBuild, RebuildsOnlyWhenTheGeometryChanges) {
    NavigationRoom room;
    const int before = room.nav.version();
    EXPECT_TRUE(room.nav.BuildFromScene(room.world));
    EXPECT_EQ(room.nav.version(), before);
    // Open the pen: the goal inside becomes reachable.
    room.world.Find("PenW")->SetActive(false);
    EXPECT_TRUE(room.nav.BuildFromScene(room.world));
    EXPECT_NE(room.nav.version(), before);
    NavMeshPath path;
    ASSERT_TRUE(room.nav.CalculatePath({-4, 0, 4}, {3.5f, 0, 3.5f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

// A mesh built once is kept as a file by its geometry; a later launch takes
// it from there, and a file that is not what it claims is ignored and rebuilt.
struct CacheFileCase {
    const char* name;
    void (*damage)(std::string& bytes);
    const char* warning;  // null: the file is used without a word
};
void PrintTo(const CacheFileCase& c, std::ostream* os) { *os << c.name; }

class NavigationCacheFile : public ::testing::TestWithParam<CacheFileCase> {};

TEST_P(NavigationCacheFile, IsUsedWhenWholeAndRebuiltOtherwise) {
    testsupport::TempFolder folder;
    const auto cache = folder.path() / "navmesh-cache";
    int polygons = 0;
    {
        NavigationRoom first(cache);
        polygons = first.nav.polygonCount();
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(cache)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string bytes;
    {
        std::ifstream in(files[0], std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().damage(bytes);
    {
        std::ofstream out(files[0], std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    log::LogCapture log;
    NavigationRoom again(cache);
    EXPECT_EQ(again.nav.polygonCount(), polygons);
    NavMeshPath path;
    ASSERT_TRUE(again.nav.CalculatePath({-4, 0, -4}, {-4, 0, 4}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    if (GetParam().warning)
        EXPECT_TRUE(log.Contains(log::Level::Warning, GetParam().warning));
    else
        EXPECT_FALSE(log.Contains(log::Level::Warning, "navmesh"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NavigationCacheFile,
    ::testing::Values(
        CacheFileCase{"Whole", [](std::string&) {}, nullptr},
        CacheFileCase{"AnotherFormat", [](std::string& b) { b[7] = 'X'; },
                      "it is not a navmesh of this geometry"},
        CacheFileCase{"FlippedByte", [](std::string& b) { b[b.size() / 2] ^= 0x40; },
                      "it is damaged"},
        CacheFileCase{"CutShort", [](std::string& b) { b.resize(b.size() - 9); }, "it is damaged"},
        CacheFileCase{"Empty", [](std::string& b) { b.clear(); },
                      "it is not a navmesh of this geometry"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationBuild, SceneFileGetsItsNavMeshWhenItLoads) {
    World world;
    world.Facility<Navigation>();
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/navigation/room.json"));
    auto* nav = world.GetSubsystem<Navigation>();
    ASSERT_TRUE(nav->hasNavMesh());
    auto* agent = world.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    world.Step(kNavigationFrame);
    ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
    for (int i = 0; i < 600 && !agent->hasArrived(); ++i) world.Step(kNavigationFrame);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(0, 0, 3)), 0.2f);
}

// Solid static colliders are scenery; triggers, bodies physics moves and an
// agent's own collider are not.
TEST(NavigationBuild, StaticCollidersBlockAndOthersDoNot) {
    World world;
    auto& nav = world.Facility<Navigation>();
    nav.includeLayers = ~(1u << 5);
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/navigation/colliders.json"));
    ASSERT_TRUE(nav.hasNavMesh());
    struct Probe {
        const char* what;
        Vec3 at;
        bool walkable;
    } probes[] = {
        {"open floor", {-2, 0, -2}, true},         {"under the wall", {0, 0, 0}, false},
        {"in the trigger zone", {-4, 0, 0}, true}, {"under the moving crate", {4, 0, 0}, true},
        {"at the pillar", {0, 0, 3}, false},       {"where the agent stands", {-4, 0, -3}, true},
        {"on a left-out layer", {0, 0, -3}, true},
    };
    for (const Probe& p : probes) EXPECT_EQ(WalkableAt(nav, p.at), p.walkable) << p.what;
    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({-4, 0, -3}, {-4, 0, 3}, path));
    EXPECT_EQ(path.corners.size(), 2u);  // straight through the trigger zone
}

// ---- agents ---------------------------------------------------------------

struct AgentRoom : NavigationRoom {
    NavMeshAgent* agent = nullptr;
    AgentRoom() {
        GameObject* o = world.CreateObject("Agent");
        o->transform().SetPosition({0, 0, -3});
        agent = o->AddComponent<NavMeshAgent>();
        agent->speed = 2;
        agent->acceleration = 20;
    }
    Vec3 position() const { return agent->transform().position(); }
};

TEST(NavMeshAgentWalk, ArrivesAroundTheWallAndStops) {
    AgentRoom r;
    r.agent->stoppingDistance = 0.3f;
    ASSERT_TRUE(r.agent->SetDestination({0, 0, 3}));
    EXPECT_FALSE(r.agent->pathPending());
    EXPECT_TRUE(r.agent->hasPath());
    const float planned = r.agent->remainingDistance();
    EXPECT_GT(planned, 8.0f);
    int frames = 0;
    for (; frames < 1200 && !r.agent->hasArrived(); ++frames) {
        r.world.Step(kNavigationFrame);
        EXPECT_FALSE(InsideWallFootprint(r.position()));
        EXPECT_LE(glm::length(r.agent->velocity()), 2.0f + 1e-3f);
    }
    ASSERT_TRUE(r.agent->hasArrived());
    // At speed 2 the walk takes about planned / 2 seconds.
    EXPECT_NEAR(frames * kNavigationFrame, planned / 2, 0.5f);
    EXPECT_NEAR(r.agent->remainingDistance(), 0.3f, 0.05f);
    const Vec3 stopped = r.position();
    for (int i = 0; i < 30; ++i) r.world.Step(kNavigationFrame);
    EXPECT_EQ(r.position(), stopped);
    EXPECT_EQ(r.agent->velocity(), Vec3(0));
    // It faces the way it walked in: towards +z, roughly.
    EXPECT_GT((r.agent->transform().rotation() * math::kForward).z, 0.5f);
}

TEST(NavMeshAgentWalk, StandsStillWhilePausedOrStopped) {
    AgentRoom r;
    ASSERT_TRUE(r.agent->SetDestination({-4, 0, -3}));
    for (int i = 0; i < 20; ++i) r.world.Step(kNavigationFrame);
    const Vec3 walking = r.position();
    EXPECT_GT(glm::distance(walking, Vec3(0, 0, -3)), 0.3f);

    r.world.time.timeScale = 0;
    for (int i = 0; i < 60; ++i) r.world.Step(kNavigationFrame);
    EXPECT_EQ(r.position(), walking);

    r.world.time.timeScale = 1;
    r.agent->isStopped = true;
    for (int i = 0; i < 60; ++i) r.world.Step(kNavigationFrame);
    EXPECT_EQ(r.position(), walking);
    EXPECT_EQ(r.agent->velocity(), Vec3(0));
    EXPECT_TRUE(r.agent->hasPath());

    r.agent->isStopped = false;
    for (int i = 0; i < 600 && !r.agent->hasArrived(); ++i) r.world.Step(kNavigationFrame);
    EXPECT_NEAR(r.position().x, -4, 0.05f);
}

TEST(NavMeshAgentWalk, SwitchedOffOrResetItDoesNotWalk) {
    AgentRoom r;
    ASSERT_TRUE(r.agent->SetDestination({-4, 0, -3}));
    r.agent->ResetPath();
    r.world.Step(kNavigationFrame);
    EXPECT_FALSE(r.agent->hasPath());
    EXPECT_NEAR(r.position().x, 0, 1e-4f);

    log::LogCapture logs;
    r.agent->SetEnabled(false);
    EXPECT_FALSE(r.agent->SetDestination({-4, 0, -3}));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "switched on"));
    for (int i = 0; i < 30; ++i) r.world.Step(kNavigationFrame);
    EXPECT_NEAR(r.position().x, 0, 1e-4f);
}

TEST(NavMeshAgentWalk, PlacedByHandItPlansFromWhereItStands) {
    // A path-line finder parks its agent at the player and asks again each step.
    AgentRoom r;
    ASSERT_TRUE(r.agent->SetDestination({0, 0, 3}));
    for (int i = 0; i < 30; ++i) r.world.Step(kNavigationFrame);
    r.agent->SetEnabled(false);
    r.agent->transform().SetPosition({-4, 0.4f, 4});
    r.agent->SetEnabled(true);
    ASSERT_TRUE(r.agent->SetDestination({0, 0, 3}));
    const auto& corners = r.agent->path().corners;
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(corners.front().x, -4, 0.05f);
    EXPECT_NEAR(corners.front().z, 4, 0.05f);
    EXPECT_NEAR(r.position().y, 0, 0.15f);  // snapped onto the floor
    EXPECT_EQ(corners.size(), 2u);          // nothing in between
}

TEST(NavMeshAgentWalk, WarpAndTargetsOffTheMesh) {
    AgentRoom r;
    EXPECT_FALSE(r.agent->SetDestination({40, 0, 0}));
    EXPECT_FALSE(r.agent->hasPath());
    EXPECT_FALSE(r.agent->Warp({40, 0, 0}));
    EXPECT_NEAR(r.position().z, -3, 1e-4f);
    ASSERT_TRUE(r.agent->Warp({4, 0.5f, -4}));
    EXPECT_NEAR(r.position().x, 4, 0.05f);
    EXPECT_NEAR(r.position().y, 0, 0.15f);
    EXPECT_TRUE(r.agent->isOnNavMesh());
}

}  // namespace
