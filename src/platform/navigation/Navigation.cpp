/*
 * Turns static geometry into a Detour navmesh and answers path and nearest-point queries on it.
 * Build hashes the geometry with the settings, looks for a cached tile under that hash, and
 * otherwise runs Recast's steps; either way the tile's bytes go through Adopt, which sets up the
 * mesh, and then Remember, which caches them. Replacing or dropping the mesh raises version_,
 * which makes the paths kept by CalculatePath stale. Tweens steps the registered agents, building
 * from the scene first if nothing has been built yet.
 */
#include "platform/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <glm/gtc/matrix_inverse.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/app/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCollector.h"
#include "platform/navigation/NearestPolygon.h"
#include "platform/navigation/PolygonSearch.h"
#include "platform/navigation/StraightPath.h"
#include "platform/scene/World.h"

namespace platform::navigation {
namespace {

// Build sets this on walkable polygons and Mesh's filter asks for it, so a polygon whose flags
// stay 0 is passed over by queries that use the filter.
constexpr unsigned short kWalkFlag = 1;
// Longest corridor, in polygons, that one query returns. A corridor that Detour cuts off here does
// not end at the goal's polygon, so SearchPath reports the path as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// 16,777,216 columns; with cells of 0.25 m that is an area of 1024 m by 1024 m.
constexpr int kMaxGridCells = 4096 * 4096;
// Detour's query and PolygonSearch get the same limit. When Detour's search runs out of nodes it
// returns its best corridor so far, which may end short of the goal.
constexpr int kQueryNodes = 2048;

// Recast's messages go to our log; its timers stay off.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    // Passes on errors alone; Recast's progress and warning messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) log::Error("navmesh: {}", std::string_view(msg, len));
    }
};

// Frees a Recast object when it goes out of scope. Build has several early returns after its
// allocations, and none of them needs cleanup of its own.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

// Continues the geometry's hash with the build settings, so a change to either gives another cache
// key. A new setting that affects the mesh must be added to this list, or Build would take a mesh
// made with its old value for a match.
std::uint64_t MixSettings(std::uint64_t h, const NavMeshBuildSettings& s) {
    const float values[] = {s.agentRadius,   s.agentHeight,
                            s.agentClimb,    s.agentSlope,
                            s.cellSize,      s.cellHeight,
                            s.minRegionArea, s.mergeRegionArea,
                            s.maxEdgeLength, s.maxSimplificationError};
    const auto* p = reinterpret_cast<const unsigned char*>(values);
    for (std::size_t i = 0; i < sizeof values; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Built meshes kept for geometry seen before: in memory for this run, and as
// files in the data folder for the next launch.
constexpr std::size_t kMemoryCacheEntries = 8;
// Age goes by write time. Build also calls Remember on a cache hit, which writes the file again,
// so geometry in use counts as new.
constexpr std::size_t kFileCacheEntries = 16;
// Files that begin with other bytes are ignored. The hash covers only geometry and settings, so a
// change to the build steps or the file layout needs new bytes here to retire the old files.
constexpr char kCacheMagic[8] = {'N', 'L', 'N', 'A', 'V', 'M', '0', '1'};

std::uint64_t Checksum(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// The hash as 16 hex digits, zero-padded: 0x2a becomes 000000000000002a.navmesh. WriteCacheFile
// finds old files by the same extension.
std::filesystem::path CacheFile(const std::filesystem::path& dir, std::uint64_t hash) {
    return dir / fmt::format("{:016x}.navmesh", hash);
}

// The file's payload when its header names this hash and its checksum holds;
// empty otherwise (missing, from another build, cut short or damaged).
std::vector<unsigned char> ReadCacheFile(const std::filesystem::path& file, std::uint64_t hash) {
    std::ifstream in(file, std::ios::binary);
    // A missing file is normal for new geometry, so there is no warning.
    if (!in) return {};
    char magic[8];
    std::uint64_t header[3];  // hash, size, checksum
    // The checks run left to right, so the header is looked at only once it has been read in full.
    // The size is held to 64 MiB before the payload is allocated, which keeps a damaged size field
    // from asking for a huge buffer. Size 0 is refused because an empty result stands for "nothing
    // cached".
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
        !in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != hash ||
        header[1] == 0 || header[1] > (64u << 20)) {
        log::Warning("navmesh: ignoring the cache file {}: it is not a navmesh of this geometry",
                     file.string());
        return {};
    }
    std::vector<unsigned char> payload(header[1]);
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())) ||
        Checksum(payload) != header[2]) {
        log::Warning("navmesh: ignoring the cache file {}: it is damaged", file.string());
        return {};
    }
    return payload;
}

// Written beside and renamed into place, so a reader never sees half a file.
void WriteCacheFile(const std::filesystem::path& dir, std::uint64_t hash,
                    const std::vector<unsigned char>& payload) {
    // Failures land in ec instead of being thrown. If the folder cannot be made, opening the file
    // fails too and the check after the writes returns.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = CacheFile(dir, hash);
    // The extension is then .part, so the clean-up below does not count an unfinished file.
    const std::filesystem::path part = file.string() + ".part";
    {
        // The inner block ends the stream's life before the rename: the data is flushed by then,
        // and Windows may refuse to rename an open file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const std::uint64_t header[3] = {hash, payload.size(), Checksum(payload)};
        // ReadCacheFile expects this order: magic, then hash, size and checksum, then the payload.
        out.write(kCacheMagic, sizeof kCacheMagic);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        if (!out) {
            std::filesystem::remove(part, ec);
            return;  // a cache that cannot be written only costs a rebuild next time
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
    // Keep the newest few: geometry that changes often must not fill the disk.
    std::vector<std::filesystem::directory_entry> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".navmesh") files.push_back(e);
    if (files.size() <= kFileCacheEntries) return;
    // Newest first, so with 18 files the loop below removes entries 16 and 17, the two oldest.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        std::error_code e1, e2;
        return a.last_write_time(e1) > b.last_write_time(e2);
    });
    for (std::size_t i = kFileCacheEntries; i < files.size(); ++i)
        std::filesystem::remove(files[i].path(), ec);
}

// Build divides by the cell sizes and takes the cosine of the slope, hence the strict ranges.
// Radius and climb may be 0. NaN and infinity fail the isfinite tests.
bool SettingsValid(const NavMeshBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    return positive(s.cellSize) && positive(s.cellHeight) && positive(s.agentHeight) &&
           std::isfinite(s.agentRadius) && s.agentRadius >= 0 && std::isfinite(s.agentClimb) &&
           s.agentClimb >= 0 && std::isfinite(s.agentSlope) && s.agentSlope > 0 &&
           s.agentSlope < 90;
}

// Fills each grid column that a solid box crosses from the box's bottom to
// its top, so nothing can stand inside it. The column's vertical line meets
// the box (a cube under a matrix) between two faces; the one it leaves by is
// the top, walkable when the box is and that face is flat enough.
void RasterizeSolids(rcContext& ctx, const NavMeshSource& source, const rcConfig& cfg, float minUp,
                     rcHeightfield& hf) {
    for (const NavMeshSource::SolidBox& box : source.solids) {
        const Mat4 toCube = glm::inverse(box.cubeToWorld);
        // The inverse transpose keeps normals perpendicular to their faces under uneven scale; the
        // plain matrix would tilt them.
        const glm::mat3 normalToWorld = glm::transpose(glm::mat3(toCube));
        Vec3 lo(INFINITY), hi(-INFINITY);
        for (int i = 0; i < 8; ++i) {
            const Vec3 c = Vec3(box.cubeToWorld *
                                Vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1));
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // World bounds become a range of columns, cut to the grid. With bmin.x = 0 and cells of
        // 0.5, a box from x = 1.2 to 2.6 covers columns 2 to 5.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)));
        const int x1 =
            std::min(cfg.width - 1, static_cast<int>(std::floor((hi.x - cfg.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)));
        const int z1 =
            std::min(cfg.height - 1, static_cast<int>(std::floor((hi.z - cfg.bmin[2]) / cfg.cs)));
        // The w of 0 leaves out the translation. The vector is not normalised, and the line below
        // starts at world y = 0, so the parameter t along it is the world height itself.
        const Vec3 dir = Vec3(toCube * Vec4(0, 1, 0, 0));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // The line runs through the column's centre. A box too thin to reach any centre
                // adds no span here; its faces have already been rasterised as triangles.
                const Vec3 origin = Vec3(toCube * Vec4(cfg.bmin[0] + (x + 0.5f) * cfg.cs, 0,
                                                       cfg.bmin[2] + (z + 0.5f) * cfg.cs, 1));
                float tNear = -INFINITY, tFar = INFINITY;
                Vec3 exitNormal(0, 1, 0);
                bool miss = false;
                for (int a = 0; a < 3 && !miss; ++a) {
                    // The line runs parallel to this pair of faces: it is either between them at
                    // every height or misses the box.
                    if (std::abs(dir[a]) < 1e-12f) {
                        miss = std::abs(origin[a]) > 1;
                        continue;
                    }
                    // Heights at which the line crosses this pair of faces. For an upright box of
                    // height 4 centred at y = 1, origin.y is -0.5 and dir.y is 0.5, giving t1 = -1
                    // and t2 = 3, its bottom and top.
                    float t1 = (-1 - origin[a]) / dir[a], t2 = (1 - origin[a]) / dir[a];
                    float side = 1;
                    if (t1 > t2) {
                        std::swap(t1, t2);
                        // A mirrored or upside-down box is left through the cube's negative face,
                        // so the exit normal must point the other way.
                        side = -1;
                    }
                    // The line is inside the box only where it is between all three pairs: from
                    // the highest entry to the lowest exit.
                    tNear = std::max(tNear, t1);
                    if (t2 < tFar) {
                        tFar = t2;
                        exitNormal = Vec3(0);
                        exitNormal[a] = side;
                    }
                }
                // Written as !(tNear <= tFar) so that a NaN also counts as a miss.
                if (miss || !(tNear <= tFar) || !std::isfinite(tNear) || !std::isfinite(tFar))
                    continue;
                const Vec3 n = glm::normalize(normalToWorld * exitNormal);
                const unsigned char area =
                    box.walkable && n.y > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
                const float ich = 1.0f / cfg.ch;
                // Rounded outwards to whole cells: with bmin.y = 0 and a cell height of 0.25, a
                // box from 0.6 to 0.9 fills cells 2 to 4. The lower bound of smin + 1 on the top
                // keeps a very thin box from becoming an empty span.
                const int smin =
                    std::clamp(static_cast<int>(std::floor((tNear - cfg.bmin[1]) * ich)), 0,
                               RC_SPAN_MAX_HEIGHT);
                const int smax = std::clamp(static_cast<int>(std::ceil((tFar - cfg.bmin[1]) * ich)),
                                            smin + 1, RC_SPAN_MAX_HEIGHT);
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), area, cfg.walkableClimb);
            }
    }
}

}  // namespace

// Everything that belongs to one built navmesh, so that Adopt can replace it in a single step.
// Each helper method uses the faster class when that is ready and Detour's query otherwise.
struct Navigation::Mesh {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    PolygonSearch search;  // routes and searches; not ready for meshes it does not cover
    NearestPolygon nearest;  // Detour's nearest polygon and heights, faster; likewise
    StraightPath corners;    // Detour's corners of a corridor, faster; likewise

    Mesh() { filter.setIncludeFlags(kWalkFlag); }
    ~Mesh() {
        // The query holds a pointer to nav, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    // Nearest polygon within the extents, and the point on it.
    dtPolyRef Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
        // Returns 0 when no polygon lies within the extents, which are half sizes of the search
        // box; onMesh is then left alone. Detour's query is asked only when Find returns false.
        dtPolyRef ref = 0;
        float point[3];
        if (!nearest.Find(&p.x, &extents.x, ref, point) &&
            dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, point)))
            return 0;
        if (ref) onMesh = Vec3(point[0], point[1], point[2]);
        return ref;
    }

    // The detailed surface's height at p's x and z; false beside the polygon.
    bool Height(dtPolyRef ref, const Vec3& p, float& h) const {
        return nearest.ready() ? nearest.Height(ref, &p.x, h)
                               : dtStatusSucceed(query->getPolyHeight(ref, &p.x, &h));
    }

    // The point of the polygon nearest p; false for a polygon of no mesh.
    bool Closest(dtPolyRef ref, const Vec3& p, Vec3& closest) const {
        // The result is built in c before closest is written, so p and closest may be the same
        // object; SearchPath relies on that.
        float c[3];
        if (nearest.ready() ? !nearest.ClosestPoint(ref, &p.x, c, nullptr)
                            : dtStatusFailed(query->closestPointOnPoly(ref, &p.x, c, nullptr)))
            return false;
        closest = Vec3(c[0], c[1], c[2]);
        return true;
    }
};

Navigation::Navigation() = default;
Navigation::~Navigation() = default;

bool Navigation::hasNavMesh() const {
    return mesh_ != nullptr;
}

int Navigation::polygonCount() const {
    if (!mesh_) return 0;
    int count = 0;
    const dtNavMesh& nav = *mesh_->nav;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        // Tile slots that hold nothing have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// A copy of the bytes the current mesh was made from, found in the memory cache. Build remembers a
// tile right after adopting it, so the mesh in use has its entry there.
std::vector<unsigned char> Navigation::TileData() const {
    if (!mesh_) return {};
    for (const auto& [key, data] : memoryCache_)
        if (key == sourceHash_) return data;
    return {};
}

void Navigation::Clear() {
    mesh_.reset();
    sourceHash_ = 0;
    // An emptied navmesh counts as built; otherwise EnsureBuilt would collect the scene again on
    // the next Tweens and undo the Clear.
    built_ = true;
    ++version_;
}

// Returns true when the result matches the geometry, even if that means no navmesh because nothing
// is there or nothing is walkable. A failure logs an error and leaves no navmesh rather than the
// previous one.
bool Navigation::Build(const NavMeshSource& source) {
    // Set before anything can fail, so that EnsureBuilt does not repeat a failing build every
    // frame.
    built_ = true;
    const std::uint64_t hash = MixSettings(source.Hash(), settings);
    if (mesh_ && hash == sourceHash_) return true;
    if (source.empty()) {
        Clear();
        return true;
    }
    // Looked up before the checks below: the hash covers geometry and settings, and Build
    // remembers a tile only after Adopt has accepted it.
    if (std::vector<unsigned char> data = CachedData(hash); !data.empty()) {
        if (Adopt(hash, data)) {
            Remember(hash, std::move(data));  // newest in memory
            return true;
        }
        log::Warning("navmesh: a cached navmesh was unusable; building it again");
    }
    if (!SettingsValid(settings)) {
        log::Error(
            "navmesh: the build settings are out of range (cell size and height and the "
            "agent's height must be above 0, its slope between 0 and 90 degrees)");
        Clear();
        return false;
    }
    // The loop over triangles reads one flag for each, so a shorter list would be read past its
    // end.
    if (source.walkable.size() != static_cast<std::size_t>(source.triangleCount())) {
        log::Error("navmesh: the geometry has {} triangles but {} walkable flags",
                   source.triangleCount(), source.walkable.size());
        Clear();
        return false;
    }
    const int nverts = static_cast<int>(source.vertices.size());
    for (int i : source.indices)
        if (i < 0 || i >= nverts) {
            log::Error("navmesh: the geometry names vertex {} of {}", i, nverts);
            Clear();
            return false;
        }
    for (const Vec3& v : source.vertices)
        if (!math::IsFinite(v)) {
            log::Error("navmesh: the geometry holds a vertex that is not a finite number");
            Clear();
            return false;
        }

    const NavMeshBuildSettings& s = settings;
    BuildContext ctx;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounded to the cautious side: headroom and radius up, climb down. With cells of 0.25 both
    // ways, a height of 1.8 becomes 8 cells, a climb of 0.4 becomes 1 and a radius of 0.4 becomes
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas are set in square world units and Recast counts cells: 2 square metres at a cell size
    // of 0.25 are 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight * 1;
    // There is a first vertex: the source is not empty and all its indices passed the range check.
    // Recast reads the vertices as a plain run of floats, three to each.
    const float* verts = &source.vertices[0].x;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // A little room above the highest surface so its spans have headroom.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long, since 70,000 x 70,000 cells would overflow an int and could slip
    // under the limit.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        log::Error(
            "navmesh: the geometry spans {} x {} cells of {} m; use larger cells or less "
            "geometry",
            cfg.width, cfg.height, cfg.cs);
        Clear();
        return false;
    }

    // Which triangles may be walked on: flagged walkable and flat enough.
    const int ntris = source.triangleCount();
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    // A unit normal's y is the cosine of its slope. With a limit of 45 degrees minUp is about
    // 0.707: a 30 degree ramp (0.866) may be walked on, a 60 degree one (0.5) may not.
    const float minUp = std::cos(glm::radians(s.agentSlope));
    for (int t = 0; t < ntris; ++t) {
        if (!source.walkable[t]) continue;
        const Vec3& a = source.vertices[source.indices[3 * t]];
        const Vec3& b = source.vertices[source.indices[3 * t + 1]];
        const Vec3& c = source.vertices[source.indices[3 * t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Triangles without area have no normal and stay obstacles, as do those facing down, whose
        // y is negative.
        if (len > 0 && n.y / len > minUp) areas[t] = RC_WALKABLE_AREA;
    }

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    bool ok = solid.p && chf.p && cset.p && pmesh.p && dmesh.p &&
              rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                  cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts, nverts, source.indices.data(), areas.data(), ntris,
                                   *solid.p, cfg.walkableClimb);
    if (ok) {
        // After the faces, so that a box's own top decides whether its column is walkable.
        RasterizeSolids(ctx, source, cfg, minUp, *solid.p);
        // This filter makes low steps within the climb height walkable again, so it comes before
        // the ledge filter, whose verdict it could otherwise undo. The last one removes floor
        // without room for the agent's height.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);
        // Each step works on the output of the one before, and && stops the chain at the first
        // failure. Eroding by the agent's radius before the regions are made lets queries treat
        // the agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p,
                                       *chf.p) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) &&
             rcBuildDistanceField(&ctx, *chf.p) &&
             rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p) &&
             rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                                   cfg.detailSampleMaxError, *dmesh.p);
    }
    if (!ok) {
        log::Error("navmesh: building from {} triangles failed", ntris);
        Clear();
        return false;
    }
    // Not an error: the geometry was usable but offers no place to stand. The old mesh has to go
    // all the same, and version_ must rise so that paths kept from it are not handed out.
    if (pmesh.p->npolys == 0) {
        log::Warning("navmesh: the scene's geometry ({} triangles) has no walkable surface", ntris);
        mesh_.reset();
        sourceHash_ = hash;
        ++version_;
        return true;
    }
    // Polygons name their vertices with 16-bit numbers, and 0xffff marks an unused corner.
    if (pmesh.p->nverts >= 0xffff) {
        log::Error("navmesh: {} vertices are more than one tile holds", pmesh.p->nverts);
        Clear();
        return false;
    }
    // Must come before dtCreateNavMeshData, which copies the flags into the tile.
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // Detour takes these in world units, unlike the values in cfg, which are cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        log::Error("navmesh: Detour refused the polygon mesh ({} polygons)", pmesh.p->npolys);
        Clear();
        return false;
    }
    // Copied into a vector because the same bytes go to Adopt and to the caches; Detour's buffer
    // has to be returned with dtFree.
    std::vector<unsigned char> tile(data, data + dataSize);
    dtFree(data);
    if (!Adopt(hash, tile)) {
        Clear();
        return false;
    }
    Remember(hash, std::move(tile));
    return true;
}

// Memory first, then the file. The result is a copy, since Remember erases the entry it came from
// before storing the bytes again. Empty means nothing usable was found.
std::vector<unsigned char> Navigation::CachedData(std::uint64_t hash) const {
    for (const auto& [key, data] : memoryCache_)
        if (key == hash) return data;
    if (cacheDir.empty()) return {};
    std::vector<unsigned char> data = ReadCacheFile(CacheFile(cacheDir, hash), hash);
    return data;
}

void Navigation::Remember(std::uint64_t hash, std::vector<unsigned char> data) {
    if (!cacheDir.empty()) WriteCacheFile(cacheDir, hash, data);
    // Taking the entry out and adding it at the end keeps the list ordered from least to most
    // recently used, so the one dropped at the front is the oldest.
    std::erase_if(memoryCache_, [&](const auto& entry) { return entry.first == hash; });
    memoryCache_.emplace_back(hash, std::move(data));
    if (memoryCache_.size() > kMemoryCacheEntries) memoryCache_.erase(memoryCache_.begin());
}

// Makes a mesh from tile bytes, cached or fresh. The new one is set up completely before mesh_ is
// replaced, so a failure leaves the old one in place and Build decides whether to build again or
// clear.
bool Navigation::Adopt(std::uint64_t hash, const std::vector<unsigned char>& tile) {
    // Detour takes over a buffer of its own allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, tile.data(), tile.size());
    auto mesh = std::make_unique<Mesh>();
    mesh->nav = dtAllocNavMesh();
    if (!mesh->nav ||
        dtStatusFailed(mesh->nav->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // a mesh that failed to add the tile has not taken it over
        log::Error("navmesh: the navmesh could not be set up");
        return false;
    }
    // From here nav owns data through DT_TILE_FREE_DATA, so an early return frees both along with
    // mesh.
    mesh->query = dtAllocNavMeshQuery();
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->nav, kQueryNodes))) {
        log::Error("navmesh: the path query could not be set up");
        return false;
    }
    mesh->search.Init(*mesh->nav, mesh->filter, kQueryNodes);
    mesh->nearest.Init(*mesh->nav, mesh->filter);
    mesh->corners.Init(*mesh->nav);
    mesh_ = std::move(mesh);
    sourceHash_ = hash;
    ++version_;
    return true;
}

bool Navigation::BuildFromScene(World& world) {
    // Set before Build, which reads and writes its files there. Without a data folder cacheDir
    // keeps its value, and if that is empty only the memory cache is used.
    if (!world.app.dataDir.empty()) cacheDir = world.app.dataDir / "navmesh-cache";
    return Build(CollectSceneGeometry(world, includeLayers));
}

void Navigation::EnsureBuilt(World& world) {
    if (!built_) BuildFromScene(world);
}

// Collects the scene every time, but Build returns early when the hash shows that neither geometry
// nor settings have changed.
void Navigation::SceneChanged(World& world) {
    BuildFromScene(world);
}

namespace {
// To the bit: -0 and 0 may snap to corners that differ in their sign.
bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}
}  // namespace

// Although const, it reorders and fills kept_, so calls on the same Navigation must not run at the
// same time on several threads.
bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    if (!mesh_ || !math::IsFinite(from) || !math::IsFinite(to)) {
        path.ClearCorners();
        return false;
    }
    // The answer is a function of the query and the mesh alone, so a kept one
    // is exactly what searching again would give, whatever was asked between.
    for (int i = 0; i < kKeptPaths; ++i) {
        KeptPath& k = kept_[i];
        if (k.version != version_ || !SameBits(k.from, from) || !SameBits(k.to, to) ||
            !SameBits(k.extents, queryExtents))
            continue;
        path.status = k.path.status;
        path.corners.assign(k.path.corners.begin(), k.path.corners.end());
        std::rotate(kept_, kept_ + i, kept_ + i + 1);
        return k.found;
    }
    // Brings the last slot, the least recently used, to the front to be overwritten: A B C becomes
    // C A B, and C takes the new answer.
    std::rotate(kept_, kept_ + kKeptPaths - 1, kept_ + kKeptPaths);
    KeptPath& k = kept_[0];
    k.found = SearchPath(from, to, path);
    k.version = version_;
    k.from = from;
    k.to = to;
    // The extents decide what the ends snap to, so they are part of the key; changing queryExtents
    // must not return an older answer.
    k.extents = queryExtents;
    k.path.status = path.status;
    k.path.corners.assign(path.corners.begin(), path.corners.end());
    return k.found;
}

// Snaps both ends to polygons, finds the corridor of polygons between them, then pulls it tight
// into corners. It needs a mesh_ and finite points, which CalculatePath has checked. The path is
// cleared first, so on failure it is empty and PathInvalid.
bool Navigation::SearchPath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    path.ClearCorners();
    Vec3 start, end;
    const dtPolyRef startRef = mesh_->Nearest(from, queryExtents, start);
    const dtPolyRef endRef = mesh_->Nearest(to, queryExtents, end);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (mesh_->search.ready()) {
        bool reached = false;
        npolys = mesh_->search.FindPath(startRef, endRef, &start.x, &end.x, polys, kMaxPathPolys,
                                        reached);
    } else if (dtStatusFailed(mesh_->query->findPath(startRef, endRef, &start.x, &end.x,
                                                     &mesh_->filter, polys, &npolys,
                                                     kMaxPathPolys))) {
        return false;
    }
    if (npolys == 0) return false;
    bool complete = polys[npolys - 1] == endRef;
    // The end has to move along: it must lie on the corridor's last polygon for the corners to
    // finish there.
    if (!complete) {
        // Cut off: walk to the point of the last reachable polygon nearest the goal.
        if (!mesh_->Closest(polys[npolys - 1], end, end)) return false;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    const dtStatus st =
        mesh_->corners.ready()
            ? mesh_->corners.Find(&start.x, &end.x, polys, npolys, corners, flags, refs, &ncorners,
                                  kMaxCorners)
            : mesh_->query->findStraightPath(&start.x, &end.x, polys, npolys, corners, flags, refs,
                                             &ncorners, kMaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return false;
    // The corridor was truncated: what is there leads towards the goal but stops short.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) complete = false;
    path.corners.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) {
        Vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
        // Corners lie on the coarse polygons; take the height of the detailed surface.
        float h = 0;
        // A corner without a polygon reference, as Detour gives the end of a path, keeps the
        // height it has.
        if (refs[i] && mesh_->Height(refs[i], c, h)) c.y = h;
        path.corners.push_back(c);
    }
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool Navigation::FindNearestPoint(const Vec3& point, Vec3& onMesh) const {
    if (!mesh_ || !math::IsFinite(point)) return false;
    // When nothing is within queryExtents, onMesh is not written.
    return mesh_->Nearest(point, queryExtents, onMesh) != 0;
}

bool Navigation::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    // Written as !(maxDistance > 0) so that NaN is refused along with 0 and negative values.
    if (!mesh_ || !math::IsFinite(point) || !(maxDistance > 0)) return false;
    const float extent = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    Vec3 onMesh;
    if (!mesh_->Nearest(point, Vec3(extent), onMesh)) return false;
    const float d = glm::distance(point, onMesh);
    // The search covers a box, whose corners reach further than maxDistance. With a limit of 1, a
    // point 0.9 away in both x and z is inside the box but about 1.27 away, so it is no hit.
    if (d > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// The detailed surface as separate triangles: shared corners are repeated, all are flagged
// walkable and solids stays empty.
NavMeshSource Navigation::Triangulation() const {
    NavMeshSource out;
    if (!mesh_) return out;
    const dtNavMesh& nav = *mesh_->nav;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes to a triangle: three corner numbers and one of edge flags, which is
                // not needed here.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                Vec3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Numbers below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices. In a polygon of 4 corners, number 5 is detail vertex
                    // vertBase + 1.
                    const float* src =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    v[k] = Vec3(src[0], src[1], src[2]);
                }
                out.AddTriangle(v[0], v[1], v[2], true);
            }
        }
    }
    return out;
}

void Navigation::AddAgent(NavMeshAgent& agent) {
    for (const Ref<NavMeshAgent>& a : agents_)
        if (a.get() == &agent) return;
    agents_.emplace_back(&agent);
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
    // Entries whose agent is gone are dropped on the same pass.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return a.get() == &agent || !a; });
}

void Navigation::Tweens(World& world) {
    // Without agents nothing is built from here, so a scene that has none does not pay for a
    // navmesh.
    if (agents_.empty()) return;
    EnsureBuilt(world);
    const float dt = world.time.deltaTime;
    // A copy: an agent's step may switch agents off.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& ref : agents)
        if (NavMeshAgent* agent = ref.get(); agent && agent->isActiveAndEnabled())
            world.SafeCall(*agent, "NavMeshAgent", [&] { agent->Step(*this, dt); });
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
}

}  // namespace platform::navigation
