#pragma once
// The nearest polygon of a point and the detailed surface's height over flat
// arrays: the same answers as dtNavMeshQuery::findNearestPoly, getPolyHeight
// and closestPointOnPoly, to the bit (the same candidates as Detour's
// quantised tree walk, the same float operations, the first of equals wins),
// several times faster. Detour walks its tree and tests every candidate in
// full; here a grid hands out the candidates, they are tried nearest box
// first, and one whose box cannot beat the best so far is never tested. Laid
// out once per mesh. Internal to the navigation facility.
#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform::navigation {

class NearestPolygon {
public:
    // False for meshes it does not cover (more than one tile, no bounding
    // volume tree, off-mesh links, more than kMaxPolygons polygons): use
    // Detour's calls for those. The filter's flags are read now.
    bool Init(const dtNavMesh& nav, const dtQueryFilter& filter);
    bool ready() const { return count_ > 0; }

    static constexpr int kMaxPolygons = 4096;

    // As findNearestPoly with the filter given to Init: the nearest polygon
    // whose box meets the box of half size `extents` around `center` (0 when
    // none) and the point on it, written only when there is one. False when
    // it cannot answer (not ready, a coordinate that is not finite or too far
    // off for Detour's tile lookup): ask Detour then.
    bool Find(const float* center, const float* extents, dtPolyRef& ref, float* nearest) const;
    // As getPolyHeight: the detailed surface's height under `pos`; false for a
    // point beside the polygon, an x or z that is not finite or a polygon of
    // another mesh.
    bool Height(dtPolyRef ref, const float* pos, float& height) const;
    // As closestPointOnPoly; false (nothing written) where it fails.
    bool ClosestPoint(dtPolyRef ref, const float* pos, float* closest, bool* over) const;

private:
    struct Polygon {
        int corner = 0, corners = 0;      // corners_ (x, z), in the polygon's order
        int triangle = 0, triangles = 0;  // triangles_, the detail triangles that give a height
        int rim = 0, rims = 0;            // edges_ on the polygon's boundary, Detour's order
        int edge = 0, edges = 0;          // edges_ for a height off every triangle
    };
    // One detail triangle: a, c - a, b - a and their 2D cross product.
    struct Triangle {
        float a[3], ac[3], ab[3], denom;
    };
    // One detail edge: its start, end - start and that in 2D squared.
    struct Edge {
        float p[3], pq[3], lengthSqr;
    };
    struct Candidate {
        float bound;
        int leaf;
        bool beside;  // of the polygon's box in x or z, so not over the polygon
    };

    int Index(dtPolyRef ref) const;
    bool Over(const Polygon& poly, const float* pos) const;
    float SurfaceHeight(const Polygon& poly, const float* pos) const;
    void ClosestOnEdges(const Edge* edges, int count, const float* pos, float* closest) const;
    // Detour's closestPointOnPoly for a polygon index; true when over it.
    // `beside`: pos is known to lie beside the polygon's box.
    bool Closest(int poly, const float* pos, float* closest, bool beside = false) const;

    int count_ = 0;
    dtPolyRef base_ = 0;
    unsigned polyMask_ = 0;
    std::vector<Polygon> polys_;
    std::vector<float> corners_;
    std::vector<Triangle> triangles_;
    std::vector<Edge> edges_;

    // The tile lookup and the quantised box of Detour's query.
    float orig_[3] = {0, 0, 0};
    float tileWidth_ = 0, tileHeight_ = 0;
    int tileX_ = 0, tileY_ = 0;
    float tileMin_[3] = {0, 0, 0}, tileMax_[3] = {0, 0, 0};
    float quant_ = 0;
    float climb_ = 0;

    // The tree's leaves that pass the filter, in the tree's order.
    struct Leaf {
        unsigned short box[6];  // quantised: min x y z, max x y z
        int poly;
        // The polygon's detail box grown by a margin that holds every point
        // the tests compute on it.
        float lo[3], hi[3];
    };
    std::vector<Leaf> leaves_;

    // Which leaves' quantised boxes reach each grid cell (x, z), as bit sets.
    int shift_ = 1;  // a cell is 1 << shift_ quantised units wide
    int gridX_ = 0, gridZ_ = 0, words_ = 0;
    std::vector<std::uint64_t> grid_;
    int reach_ = 1;
    std::vector<std::uint64_t> reachGrid_;
    // The candidates of a query: main thread only, like the rest of navigation.
    mutable std::vector<Candidate> candidates_;
};

}  // namespace platform::navigation
