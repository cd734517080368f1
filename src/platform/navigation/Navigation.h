#pragma once
// The navmesh of the loaded scene: built from its static geometry when a
// scene loads, answering path queries and moving the scene's NavMeshAgents
// each frame (after Update and the timed routines, in game time).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Subsystem.h"

namespace platform::navigation {

class NavMeshAgent;

// How the navmesh is carved out of the geometry. Lengths in metres, angles in
// degrees. Finer cells follow the geometry more closely and build slower.
struct NavMeshBuildSettings {
    float agentRadius = 0.3f;    // walkable area keeps this far from walls
    float agentHeight = 1.6f;    // lower gaps (under tables) are not walkable
    float agentClimb = 0.35f;    // highest step walked up
    float agentSlope = 45.0f;    // steeper surfaces are not walkable
    float cellSize = 0.1f;       // horizontal voxel size, > 0
    float cellHeight = 0.05f;    // vertical voxel size, > 0
    float minRegionArea = 0.5f;  // m²; smaller islands are dropped
    float mergeRegionArea = 4.0f;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // in cells
};

class Navigation : public Subsystem {
public:
    Navigation();
    ~Navigation() override;

    NavMeshBuildSettings settings;
    // Half size of the box searched around a query's start and end for the
    // nearest point of the navmesh. A point farther away fails the query.
    Vec3 queryExtents{1.0f, 2.0f, 1.0f};
    // Layers whose objects' geometry goes into the mesh (bit n: layer n).
    std::uint32_t includeLayers = 0xffffffffu;
    // Where built meshes are kept across launches, by geometry; empty: only
    // in memory. A scene build sets it to the data folder's "navmesh-cache".
    std::filesystem::path cacheDir;

    // Builds the navmesh from triangles. An empty source clears the mesh
    // (scenes without geometry, such as the menu). False, with one error in
    // the log, when the geometry cannot be built.
    bool Build(const NavMeshSource& source);
    // Collects the scene's static geometry and builds from it; the mesh is
    // kept when the geometry is the same as last time (a reloaded level).
    bool BuildFromScene(World& world);
    // Builds once if nothing was built yet (scenes made in code).
    void EnsureBuilt(World& world);
    void Clear();

    bool hasNavMesh() const;
    // Changes with every build or clear; agents re-plan when it moves.
    int version() const { return version_; }
    int polygonCount() const;
    // Detour's tile data of the current mesh (empty without one), for tools
    // and for measuring Detour on its own.
    std::vector<unsigned char> TileData() const;

    // A walkable path between two points. The start and end snap to the
    // nearest point of the mesh within `queryExtents`. A reachable goal takes
    // the corridor whose walk through the doorways' midpoints is shortest; an
    // unreachable one gets a partial path to the reachable point nearest it.
    // True for a complete or a partial path; false (status PathInvalid, no
    // corners) when there is none.
    // The last few answers are kept: the same query (same points to the bit,
    // extents and mesh) gets the same answer without searching again. Main
    // thread only, like the rest of the scene.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
    // The nearest point of the navmesh within `queryExtents` of `point`.
    bool FindNearestPoint(const Vec3& point, Vec3& onMesh) const;
    // The nearest point of the navmesh within `maxDistance` of `point`.
    bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance) const;
    // The navmesh's surface as triangles, for drawing and checks.
    NavMeshSource Triangulation() const;

    void SceneChanged(World& world) override;
    // Agents move here: after Update and the routines, before LateUpdate.
    void Tweens(World& world) override;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    struct Mesh;
    // One kept answer of CalculatePath, for the exact query that gave it.
    struct KeptPath {
        int version = -1;
        Vec3 from{0}, to{0}, extents{0};
        bool found = false;
        NavMeshPath path;
    };
    // A game asks the same question again and again while nothing moves (the
    // path line and the bots each step while the player stands still): about
    // half of all queries repeat one of the last two. Four entries hold them.
    static constexpr int kKeptPaths = 4;
    bool SearchPath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;

    // The tile data of a mesh built before from the same geometry and
    // settings (memory, then the cache folder); empty when there is none.
    std::vector<unsigned char> CachedData(std::uint64_t hash) const;
    void Remember(std::uint64_t hash, std::vector<unsigned char> data);
    // Makes the tile data the current mesh; false (logged) when Detour refuses it.
    bool Adopt(std::uint64_t hash, const std::vector<unsigned char>& tile);

    std::unique_ptr<Mesh> mesh_;
    std::vector<std::pair<std::uint64_t, std::vector<unsigned char>>> memoryCache_;
    std::uint64_t sourceHash_ = 0;
    bool built_ = false;
    int version_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
    mutable KeptPath kept_[kKeptPaths];  // most recently used first
};

}  // namespace platform::navigation
