#pragma once
// Detour's own calls for a path query, on a copy of a mesh's tile data:
// nearest polygons, the polygon path, its corners, as CalculatePath made them
// before it had a search of its own. The navigation tests compare our corners
// with these; the navigation benchmark times them beside ours.
#include <cstring>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshPath.h"

namespace testsupport {

class DetourReference {
public:
    explicit DetourReference(const std::vector<unsigned char>& tile) {
        auto* data =
            static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        std::memcpy(data, tile.data(), tile.size());
        ok_ = dtStatusSucceed(nav_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA)) &&
              dtStatusSucceed(query_->init(nav_, 2048));
        filter_.setIncludeFlags(1);
    }
    ~DetourReference() {
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(nav_);
    }
    DetourReference(const DetourReference&) = delete;
    DetourReference& operator=(const DetourReference&) = delete;

    // Whether Detour took the tile data.
    bool ok() const { return ok_; }

    // The path between two points (extents 1 x 2 x 1 m): a cut-off path ends
    // at the reachable point nearest the goal. With `detailHeights` each
    // corner takes the height of the detailed surface, as CalculatePath's do;
    // without, the corners are Detour's straight path as it returns it.
    bool Path(const platform::Vec3& from, const platform::Vec3& to,
              platform::navigation::NavMeshPath& out, bool detailHeights = true) {
        using platform::navigation::NavMeshPathStatus;
        out.ClearCorners();
        Corridor& c = scratch_;
        if (!FindCorridor(from, to, c)) return false;
        dtPolyRef refs[256];
        float corners[256 * 3];
        unsigned char flags[256];
        int nc = 0;
        const bool complete = c.reached();
        if (!complete) query_->closestPointOnPoly(c.polys.back(), c.to, c.to, nullptr);
        if (dtStatusFailed(query_->findStraightPath(c.from, c.to, c.polys.data(),
                                                    static_cast<int>(c.polys.size()), corners,
                                                    flags, refs, &nc, 256)))
            return false;
        for (int i = 0; i < nc; ++i) {
            platform::Vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
            float h = 0;
            if (detailHeights && refs[i] &&
                dtStatusSucceed(query_->getPolyHeight(refs[i], &c.x, &h)))
                c.y = h;
            out.corners.push_back(c);
        }
        out.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
        return true;
    }

    // Detour's nearest polygons and polygon path between two points (extents
    // 1 x 2 x 1 m); false when either end does not snap or there is no path.
    struct Corridor {
        dtPolyRef start = 0, end = 0;
        float from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
        std::vector<dtPolyRef> polys;
        bool reached() const { return !polys.empty() && polys.back() == end; }
    };
    bool FindCorridor(const platform::Vec3& from, const platform::Vec3& to, Corridor& out) {
        const float ext[3] = {1, 2, 1};
        out.start = out.end = 0;  // the polygons' room is kept for the next corridor
        out.polys.clear();
        query_->findNearestPoly(&from.x, ext, &filter_, &out.start, out.from);
        query_->findNearestPoly(&to.x, ext, &filter_, &out.end, out.to);
        dtPolyRef polys[512];
        int n = 0;
        if (!out.start || !out.end ||
            dtStatusFailed(
                query_->findPath(out.start, out.end, out.from, out.to, &filter_, polys, &n, 512)))
            return false;
        out.polys.assign(polys, polys + n);
        return n > 0;
    }

    // The midpoint of the edge `from` shares with `to`, through the first of
    // its links to `to` (the one Detour's search enters by); false when the
    // two are not neighbours.
    bool Midpoint(dtPolyRef from, dtPolyRef to, float* mid) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(nav_->getTileAndPolyByRef(from, &tile, &poly))) return false;
        for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            if (tile->links[l].ref != to) continue;
            const int e0 = tile->links[l].edge, e1 = (e0 + 1) % poly->vertCount;
            const float* a = &tile->verts[poly->verts[e0] * 3];
            const float* b = &tile->verts[poly->verts[e1] * 3];
            for (int k = 0; k < 3; ++k) mid[k] = (a[k] + b[k]) * 0.5f;
            return true;
        }
        return false;
    }

    const dtNavMesh& nav() const { return *nav_; }
    const dtQueryFilter& filter() const { return filter_; }
    const dtNavMeshQuery& query() const { return *query_; }

private:
    dtNavMesh* nav_ = dtAllocNavMesh();
    dtNavMeshQuery* query_ = dtAllocNavMeshQuery();
    dtQueryFilter filter_;
    bool ok_ = false;
    Corridor scratch_;  // Path's, so that timing it times no allocation
};

}  // namespace testsupport
