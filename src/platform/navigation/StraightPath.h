#pragma once
// The corners of a corridor (string pulling) over flat arrays: Detour's
// findStraightPath with no options, step for step (the same float operations,
// the same restarts, the same statuses), so it returns exactly its corners,
// flags and polygons. Detour's version looks each step's polygons up by ref
// and walks their link lists for the portal; here every link's portal is laid
// out once per mesh. Internal to the navigation facility.
#include <vector>

#include <DetourNavMesh.h>
#include <DetourStatus.h>

namespace platform::navigation {

class StraightPath {
public:
    // False for meshes it does not cover (more than one tile, off-mesh links,
    // links across tile borders): use Detour's own for those.
    bool Init(const dtNavMesh& nav);
    bool ready() const { return count_ > 0; }

    // As dtNavMeshQuery::findStraightPath with options 0. `flags` and `refs`
    // may be null.
    dtStatus Find(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                  float* corners, unsigned char* flags, dtPolyRef* refs, int* count,
                  int maxCorners) const;

private:
    // The polygon's index in the tile, or -1 for a ref that is none of its.
    int Index(dtPolyRef ref) const {
        const dtPolyRef i = ref - base_;
        return i < static_cast<dtPolyRef>(count_) ? static_cast<int>(i) : -1;
    }
    void ClosestOnBoundary(int poly, const float* pos, float* closest) const;
    // Left then right end of the edge `from` enters `to` by (6 floats), or
    // null where `to` is no neighbour.
    const float* Portal(int from, int to) const;

    int count_ = 0;
    dtPolyRef base_ = 0;
    // Polygon p's vertices are verts_[3 * firstVert_[p] .. 3 * firstVert_[p + 1]).
    std::vector<int> firstVert_;
    std::vector<float> verts_;
    // Polygon p's links are [firstLink_[p], firstLink_[p + 1]), in Detour's order.
    std::vector<int> firstLink_;
    std::vector<int> linkTo_;
    std::vector<float> portals_;  // 6 per link
};

}  // namespace platform::navigation
