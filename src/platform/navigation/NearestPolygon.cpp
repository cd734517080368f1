#include "platform/navigation/NearestPolygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/navigation/GroundPolygon.h"

namespace platform::navigation {
namespace {

constexpr float kFlatTriangle = 1e-6f;   // Detour's test for a triangle too thin to give a height
constexpr unsigned char kRimEdge = 0x01;  // a detail edge on the polygon's boundary
constexpr float kCellSize = 0.8f;     // metres, at least: cells are a power of two in quantised units
constexpr float kReachExtent = 1.0f;  // metres: the half size of a query box one reach cell covers
constexpr int kGridCellsPerSide = 64;

float ClampTo(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// How far v lies outside [lo, hi].
float Outside(float v, float lo, float hi) {
    return std::max(std::max(lo - v, v - hi), 0.0f);
}

}  // namespace

bool NearestPolygon::Init(const dtNavMesh& nav, const dtQueryFilter& filter) {
    count_ = 0;
    if (nav.getMaxTiles() != 1) return false;
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->header || !tile->bvTree) return false;
    const dtMeshHeader& h = *tile->header;
    const int n = h.polyCount;
    if (n <= 0 || n > kMaxPolygons || h.offMeshConCount != 0 || h.bvNodeCount <= 0) return false;
    if (!(h.walkableClimb >= 0) || !std::isfinite(h.walkableClimb) || !(h.bvQuantFactor > 0))
        return false;
    // Quantised coordinates must fit the 16 bits Detour keeps them in.
    for (int a = 0; a < 3; ++a)
        if (!(h.bvQuantFactor * (h.bmax[a] - h.bmin[a]) + 1 < 65535.0f)) return false;
    const dtNavMeshParams& params = *nav.getParams();
    if (!(params.tileWidth > 0) || !(params.tileHeight > 0)) return false;

    polys_.assign(n, Polygon{});
    corners_.clear();
    triangles_.clear();
    edges_.clear();
    corners_.reserve(2 * static_cast<std::size_t>(DT_VERTS_PER_POLYGON) * n);
    triangles_.reserve(h.detailTriCount);
    edges_.reserve(6 * static_cast<std::size_t>(h.detailTriCount));
    std::vector<Edge> all;
    std::vector<float> lo(3 * n, FLT_MAX), hi(3 * n, -FLT_MAX);
    float largest = 0;
    for (int p = 0; p < n; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3) return false;
        const dtPolyDetail& pd = tile->detailMeshes[p];
        Polygon& out = polys_[p];
        out.corner = static_cast<int>(corners_.size() / 2);
        out.corners = poly.vertCount;
        auto grow = [&](const float* v) {
            for (int a = 0; a < 3; ++a) {
                lo[3 * p + a] = std::min(lo[3 * p + a], v[a]);
                hi[3 * p + a] = std::max(hi[3 * p + a], v[a]);
                largest = std::max(largest, std::abs(v[a]));
            }
        };
        for (int i = 0; i < poly.vertCount; ++i) {
            const float* v = &tile->verts[poly.verts[i] * 3];
            corners_.push_back(v[0]);
            corners_.push_back(v[2]);
            grow(v);
        }
        auto vertex = [&](unsigned char k) {
            return k < poly.vertCount ? &tile->verts[poly.verts[k] * 3]
                                      : &tile->detailVerts[(pd.vertBase + (k - poly.vertCount)) * 3];
        };
        // Edges as Detour walks them: boundary edges for the nearest point
        // beside the polygon, and for a height over it every boundary edge
        // and each inner edge once (from its lower-numbered vertex).
        all.clear();
        out.triangle = static_cast<int>(triangles_.size());
        out.rim = static_cast<int>(edges_.size());
        for (unsigned t = 0; t < pd.triCount; ++t) {
            const unsigned char* tri = &tile->detailTris[(pd.triBase + t) * 4];
            const float* v[3] = {vertex(tri[0]), vertex(tri[1]), vertex(tri[2])};
            for (const float* q : v) grow(q);
            Triangle tr;
            for (int a = 0; a < 3; ++a) {
                tr.a[a] = v[0][a];
                tr.ac[a] = v[2][a] - v[0][a];
                tr.ab[a] = v[1][a] - v[0][a];
            }
            tr.denom = tr.ac[0] * tr.ab[2] - tr.ac[2] * tr.ab[0];
            // Too thin: Detour's test never takes its height.
            if (!(std::fabs(tr.denom) < kFlatTriangle)) triangles_.push_back(tr);
            const bool anyRim = (tri[3] & (kRimEdge | kRimEdge << 2 | kRimEdge << 4)) != 0;
            for (int k = 0, j = 2; k < 3; j = k++) {
                const bool rim = ((tri[3] >> (j * 2)) & kRimEdge) != 0;
                Edge e;
                for (int a = 0; a < 3; ++a) {
                    e.p[a] = v[j][a];
                    e.pq[a] = v[k][a] - v[j][a];
                }
                e.lengthSqr = e.pq[0] * e.pq[0] + e.pq[2] * e.pq[2];
                if (anyRim && rim) edges_.push_back(e);
                if (rim || tri[j] >= tri[k]) all.push_back(e);
            }
        }
        out.triangles = static_cast<int>(triangles_.size()) - out.triangle;
        out.rims = static_cast<int>(edges_.size()) - out.rim;
        out.edge = static_cast<int>(edges_.size());
        out.edges = static_cast<int>(all.size());
        edges_.insert(edges_.end(), all.begin(), all.end());
        if (out.rims == 0 || out.edges == 0) return false;  // Detour would have no point to give
    }

    // Every point the tests compute on a polygon lies within its detail box
    // up to rounding; this margin is far beyond that rounding.
    const float margin = 1e-3f + 1e-5f * largest;
    const dtPolyRef base = nav.getPolyRefBase(tile);
    leaves_.clear();
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const dtBVNode& node = tile->bvTree[i];
        if (node.i < 0) continue;
        if (node.i >= n) return false;
        const dtPoly& poly = tile->polys[node.i];
        if ((poly.flags & filter.getIncludeFlags()) == 0 || (poly.flags & filter.getExcludeFlags()) != 0)
            continue;  // the filter's test, which Detour keeps out of its headers
        Leaf leaf;
        for (int a = 0; a < 3; ++a) {
            leaf.box[a] = node.bmin[a];
            leaf.box[3 + a] = node.bmax[a];
            leaf.lo[a] = lo[3 * node.i + a] - margin;
            leaf.hi[a] = hi[3 * node.i + a] + margin;
        }
        leaf.poly = node.i;
        leaves_.push_back(leaf);
    }
    const int leaves = static_cast<int>(leaves_.size());

    // Cells of kCellSize or more, at most kGridCellsPerSide a side.
    const float q = h.bvQuantFactor;
    const int spanX = static_cast<int>(q * (h.bmax[0] - h.bmin[0]) + 1) | 1;
    const int spanZ = static_cast<int>(q * (h.bmax[2] - h.bmin[2]) + 1) | 1;
    shift_ = 1;
    while ((1 << shift_) < q * kCellSize || (spanX >> shift_) >= kGridCellsPerSide ||
           (spanZ >> shift_) >= kGridCellsPerSide)
        ++shift_;
    gridX_ = (spanX >> shift_) + 1;
    gridZ_ = (spanZ >> shift_) + 1;
    words_ = std::max(1, (leaves + 63) / 64);
    grid_.assign(static_cast<std::size_t>(gridX_) * gridZ_ * words_, 0);
    for (int l = 0; l < leaves; ++l) {
        const unsigned short* b = leaves_[l].box;
        const int x0 = std::min(b[0] >> shift_, gridX_ - 1), x1 = std::min(b[3] >> shift_, gridX_ - 1);
        const int z0 = std::min(b[2] >> shift_, gridZ_ - 1), z1 = std::min(b[5] >> shift_, gridZ_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid_[(static_cast<std::size_t>(z) * gridX_ + x) * words_ + l / 64] |=
                    std::uint64_t{1} << (l % 64);
    }
    // Each reach cell holds the leaves of the reach_ x reach_ cells from it,
    // so that a box of the default size needs one.
    const int width = static_cast<int>(2 * q * kReachExtent) + 4;
    reach_ = (width + (1 << shift_) - 1) / (1 << shift_) + 1;
    // A window of reach_ cells along x, then along z, each by doubling: a
    // window of 2k is two of k, and the last step two overlapping ones.
    reachGrid_ = grid_;
    auto widen = [&](int count, std::size_t stride, std::size_t lines, std::size_t step) {
        for (std::size_t line = 0; line < lines; ++line) {
            std::uint64_t* first = &reachGrid_[line * step];
            auto merge = [&](int offset) {
                for (int c = 0; c + offset < count; ++c) {
                    std::uint64_t* to = first + c * stride;
                    const std::uint64_t* from = first + (c + offset) * stride;
                    for (int w = 0; w < words_; ++w) to[w] |= from[w];
                }
            };
            int size = 1;
            for (; size * 2 <= reach_; size *= 2) merge(size);
            if (size < reach_) merge(reach_ - size);
        }
    };
    const std::size_t row = static_cast<std::size_t>(gridX_) * words_;
    widen(gridX_, words_, gridZ_, row);  // each row along x
    widen(gridZ_, row, gridX_, words_);  // each column along z
    candidates_.resize(leaves);

    for (int a = 0; a < 3; ++a) {
        orig_[a] = params.orig[a];
        tileMin_[a] = h.bmin[a];
        tileMax_[a] = h.bmax[a];
    }
    tileWidth_ = params.tileWidth;
    tileHeight_ = params.tileHeight;
    tileX_ = h.x;
    tileY_ = h.y;
    quant_ = q;
    climb_ = h.walkableClimb;
    base_ = base;
    polyMask_ = nav.decodePolyIdPoly(~dtPolyRef{0});
    count_ = n;
    return true;
}

int NearestPolygon::Index(dtPolyRef ref) const {
    if (!ready() || (ref & ~static_cast<dtPolyRef>(polyMask_)) != base_) return -1;
    const unsigned i = ref & polyMask_;
    return i < static_cast<unsigned>(count_) ? static_cast<int>(i) : -1;
}

// Detour's even-odd test on the polygon's corners, term for term.
bool NearestPolygon::Over(const Polygon& poly, const float* pos) const {
    return InsideOnGround<2>(&corners_[2 * poly.corner], poly.corners, pos);
}

// The height of the first detail triangle under pos, else that of the
// nearest detail edge, as Detour finds them.
float NearestPolygon::SurfaceHeight(const Polygon& poly, const float* pos) const {
    const Triangle* tris = &triangles_[poly.triangle];
    for (int i = 0; i < poly.triangles; ++i) {
        const Triangle& t = tris[i];
        const float px = pos[0] - t.a[0], pz = pos[2] - t.a[2];
        float denom = t.denom;
        float u = t.ab[2] * px - t.ab[0] * pz;
        float v = t.ac[0] * pz - t.ac[2] * px;
        if (denom < 0) {
            denom = -denom;
            u = -u;
            v = -v;
        }
        if (u >= 0.0f && v >= 0.0f && (u + v) <= denom) return t.a[1] + (t.ac[1] * u + t.ab[1] * v) / denom;
    }
    float closest[3];
    ClosestOnEdges(&edges_[poly.edge], poly.edges, pos, closest);
    return closest[1];
}

// The point nearest pos in 2D on the first nearest edge.
void NearestPolygon::ClosestOnEdges(const Edge* edges, int count, const float* pos,
                                    float* closest) const {
    float best = FLT_MAX, bestT = 0;
    const Edge* nearest = edges;
    for (int i = 0; i < count; ++i) {
        const Edge& e = edges[i];
        float t = e.pq[0] * (pos[0] - e.p[0]) + e.pq[2] * (pos[2] - e.p[2]);
        if (e.lengthSqr > 0) t /= e.lengthSqr;
        if (t < 0)
            t = 0;
        else if (t > 1)
            t = 1;
        const float dx = e.p[0] + t * e.pq[0] - pos[0];
        const float dz = e.p[2] + t * e.pq[2] - pos[2];
        const float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            bestT = t;
            nearest = &edges[i];
        }
    }
    for (int a = 0; a < 3; ++a) closest[a] = nearest->p[a] + nearest->pq[a] * bestT;
}

bool NearestPolygon::Closest(int p, const float* pos, float* closest, bool beside) const {
    const Polygon& poly = polys_[p];
    if (!beside && Over(poly, pos)) {
        closest[0] = pos[0];
        closest[1] = SurfaceHeight(poly, pos);
        closest[2] = pos[2];
        return true;
    }
    ClosestOnEdges(&edges_[poly.rim], poly.rims, pos, closest);
    return false;
}

bool NearestPolygon::Find(const float* center, const float* extents, dtPolyRef& ref,
                          float* nearest) const {
    if (!ready()) return false;
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(center[a]) || !std::isfinite(extents[a])) return false;
    const float qmin[3] = {center[0] - extents[0], center[1] - extents[1], center[2] - extents[2]};
    const float qmax[3] = {center[0] + extents[0], center[1] + extents[1], center[2] + extents[2]};

    // The tile lookup: the tile counts only when the box's range of tile
    // numbers, Detour's floor((x - origin) / width), holds it.
    const float loc[4] = {(qmin[0] - orig_[0]) / tileWidth_, (qmin[2] - orig_[2]) / tileHeight_,
                          (qmax[0] - orig_[0]) / tileWidth_, (qmax[2] - orig_[2]) / tileHeight_};
    for (float l : loc)
        if (!(std::fabs(l) < 1e9f)) return false;  // Detour's integer tile numbers overflow
    ref = 0;
    if (!(loc[0] < tileX_ + 1.0f) || !(loc[2] >= tileX_) || !(loc[1] < tileY_ + 1.0f) ||
        !(loc[3] >= tileY_))
        return true;

    // The box quantised as Detour quantises it for its tree.
    unsigned short bmin[3], bmax[3];
    for (int a = 0; a < 3; ++a) {
        const float lo = ClampTo(qmin[a], tileMin_[a], tileMax_[a]) - tileMin_[a];
        const float hi = ClampTo(qmax[a], tileMin_[a], tileMax_[a]) - tileMin_[a];
        bmin[a] = static_cast<unsigned short>(quant_ * lo) & 0xfffe;
        bmax[a] = static_cast<unsigned short>(quant_ * hi + 1) | 1;
    }

    // The leaves of the cells the box covers: one reach cell for a box up to
    // the default size, else the cells' own.
    std::uint64_t cells[kMaxPolygons / 64];
    const std::uint64_t* mask = cells;
    const int x0 = std::min(bmin[0] >> shift_, gridX_ - 1), x1 = std::min(bmax[0] >> shift_, gridX_ - 1);
    const int z0 = std::min(bmin[2] >> shift_, gridZ_ - 1), z1 = std::min(bmax[2] >> shift_, gridZ_ - 1);
    if (x1 - x0 < reach_ && z1 - z0 < reach_) {
        mask = &reachGrid_[(static_cast<std::size_t>(z0) * gridX_ + x0) * words_];
    } else {
        std::fill(cells, cells + words_, 0);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const std::uint64_t* bits = &grid_[(static_cast<std::size_t>(z) * gridX_ + x) * words_];
                for (int w = 0; w < words_; ++w) cells[w] |= bits[w];
            }
    }
    // Of those, the leaves whose quantised boxes meet the query's, in tree order.
    Candidate* candidates = candidates_.data();
    int hits = 0;
    for (int w = 0; w < words_; ++w)
        for (std::uint64_t bits = mask[w]; bits; bits &= bits - 1) {
            const int l = w * 64 + __builtin_ctzll(bits);
            const unsigned short* b = leaves_[l].box;
            if (bmin[0] > b[3] || bmax[0] < b[0] || bmin[1] > b[4] || bmax[1] < b[1] ||
                bmin[2] > b[5] || bmax[2] < b[2])
                continue;
            candidates[hits++].leaf = l;
        }
    // Each with a bound its distance (as the comparison below measures it)
    // cannot fall under: beside the box in x or z the point is not over the
    // polygon and the distance is the full one; else at least the height's
    // excess over the climb. Rounding is monotone, so these float terms stay
    // at or under the ones measured from the polygon's real point.
    for (int k = 0; k < hits; ++k) {
        const int l = candidates[k].leaf;
        const float* lo = leaves_[l].lo;
        const float* hi = leaves_[l].hi;
        const float ex = Outside(center[0], lo[0], hi[0]);
        const float ey = Outside(center[1], lo[1], hi[1]);
        const float ez = Outside(center[2], lo[2], hi[2]);
        const float beside = ex * ex + ey * ey + ez * ez;
        const float over = std::max(ey - climb_, 0.0f);
        const bool outside = ex > 0 || ez > 0;
        const float bound = outside ? beside : over * over;
        // By bound, then tree order; taken in tree order, so equal bounds stay put.
        int i = k;
        for (; i > 0 && candidates[i - 1].bound > bound; --i) candidates[i] = candidates[i - 1];
        candidates[i] = {bound, l, outside};
    }
    const int count = hits;

    // Detour keeps the first in tree order among the nearest: the least
    // (distance, leaf). Tried by bound, a candidate that cannot beat the best
    // so far ends the search. Detour starts from FLT_MAX with no polygon.
    float best = FLT_MAX;
    int bestLeaf = -1;
    float bestPoint[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Candidate& c = candidates[i];
        if (c.bound > best || (c.bound == best && c.leaf > bestLeaf)) break;
        float closest[3];
        const bool over = Closest(leaves_[c.leaf].poly, center, closest, c.beside);
        const float diff[3] = {center[0] - closest[0], center[1] - closest[1], center[2] - closest[2]};
        float d;
        if (over) {
            d = std::fabs(diff[1]) - climb_;
            d = d > 0 ? d * d : 0;
        } else {
            d = diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2];
        }
        if (d < best || (d == best && c.leaf < bestLeaf)) {
            best = d;
            bestLeaf = c.leaf;
            std::copy(closest, closest + 3, bestPoint);
        }
    }
    if (bestLeaf >= 0) {
        ref = base_ | static_cast<dtPolyRef>(leaves_[bestLeaf].poly);
        std::copy(bestPoint, bestPoint + 3, nearest);
    }
    return true;
}

bool NearestPolygon::Height(dtPolyRef ref, const float* pos, float& height) const {
    const int p = Index(ref);
    if (p < 0 || !std::isfinite(pos[0]) || !std::isfinite(pos[2])) return false;
    if (!Over(polys_[p], pos)) return false;
    height = SurfaceHeight(polys_[p], pos);
    return true;
}

bool NearestPolygon::ClosestPoint(dtPolyRef ref, const float* pos, float* closest,
                                  bool* over) const {
    const int p = Index(ref);
    if (p < 0 || !std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(pos[2]))
        return false;
    float point[3];
    const bool isOver = Closest(p, pos, point);
    std::copy(point, point + 3, closest);
    if (over) *over = isOver;
    return true;
}

}  // namespace platform::navigation
