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
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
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
        const float ext[3] = {1, 2, 1};
        dtPolyRef s = 0, e = 0, polys[512], refs[256];
        float sp[3], ep[3], corners[256 * 3];
        unsigned char flags[256];
        int n = 0, nc = 0;
        query_->findNearestPoly(&from.x, ext, &filter_, &s, sp);
        query_->findNearestPoly(&to.x, ext, &filter_, &e, ep);
        if (!s || !e || dtStatusFailed(query_->findPath(s, e, sp, ep, &filter_, polys, &n, 512)) || !n)
            return false;
        const bool complete = polys[n - 1] == e;
        if (!complete) query_->closestPointOnPoly(polys[n - 1], ep, ep, nullptr);
        if (dtStatusFailed(query_->findStraightPath(sp, ep, polys, n, corners, flags, refs, &nc, 256)))
            return false;
        for (int i = 0; i < nc; ++i) {
            platform::Vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
            float h = 0;
            if (detailHeights && refs[i] && dtStatusSucceed(query_->getPolyHeight(refs[i], &c.x, &h)))
                c.y = h;
            out.corners.push_back(c);
        }
        out.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
        return true;
    }

private:
    dtNavMesh* nav_ = dtAllocNavMesh();
    dtNavMeshQuery* query_ = dtAllocNavMeshQuery();
    dtQueryFilter filter_;
    bool ok_ = false;
};

}  // namespace testsupport
