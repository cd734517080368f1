#include "platform/navigation/StraightPath.h"

#include <cmath>

#include "platform/navigation/GroundPolygon.h"

namespace platform::navigation {
namespace {

// Each helper below is the arithmetic of Detour's own (DetourCommon) in its
// order of terms, so that every corner comes out to the bit.

// Twice the signed area of abc on the ground plane.
float Area2(const float* a, const float* b, const float* c) {
    const float abx = b[0] - a[0];
    const float abz = b[2] - a[2];
    const float acx = c[0] - a[0];
    const float acz = c[2] - a[2];
    return acx * abz - abx * acz;
}

// Closer than 1/16384 m in 3D: Detour's test for corners that are the same.
bool Same(const float* a, const float* b) {
    constexpr float kThreshold = (1.0f / 16384.0f) * (1.0f / 16384.0f);
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz < kThreshold;
}

// Squared distance on the ground plane from `pt` to the segment pq, and
// where along it the nearest point lies.
float SegmentDistanceSq(const float* pt, const float* p, const float* q, float& t) {
    const float pqx = q[0] - p[0];
    const float pqz = q[2] - p[2];
    float dx = pt[0] - p[0];
    float dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0) t /= d;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

void Lerp(float* out, const float* a, const float* b, float t) {
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

void Copy(float* out, const float* v) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

bool Finite(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The corners written so far. A corner at the last one's place replaces its
// flags and polygon instead of being added, as Detour's does.
struct Corners {
    float* points;
    unsigned char* flags;
    dtPolyRef* refs;
    int* count;
    int max;

    dtStatus Append(const float* pos, unsigned char flag, dtPolyRef ref) {
        int& n = *count;
        if (n > 0 && Same(&points[(n - 1) * 3], pos)) {
            if (flags) flags[n - 1] = flag;
            if (refs) refs[n - 1] = ref;
            return DT_IN_PROGRESS;
        }
        Copy(&points[n * 3], pos);
        if (flags) flags[n] = flag;
        if (refs) refs[n] = ref;
        ++n;
        if (n >= max) return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
        if (flag == DT_STRAIGHTPATH_END) return DT_SUCCESS;
        return DT_IN_PROGRESS;
    }
};

}  // namespace

bool StraightPath::Init(const dtNavMesh& nav) {
    count_ = 0;
    if (nav.getMaxTiles() != 1) return false;
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->header || tile->header->polyCount <= 0) return false;
    const int n = tile->header->polyCount;
    const dtPolyRef base = nav.getPolyRefBase(tile);
    if (base == 0) return false;  // ref 0 is nobody's
    firstVert_.assign(n + 1, 0);
    firstLink_.assign(n + 1, 0);
    verts_.clear();
    linkTo_.clear();
    portals_.clear();
    for (int p = 0; p < n; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND) return false;
        firstVert_[p] = static_cast<int>(verts_.size() / 3);
        for (int v = 0; v < poly.vertCount; ++v)
            for (int a = 0; a < 3; ++a) verts_.push_back(tile->verts[poly.verts[v] * 3 + a]);
        firstLink_[p] = static_cast<int>(linkTo_.size());
        for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            if (!link.ref) continue;              // never a step's neighbour
            if (link.side != 0xff) return false;  // a portal clamped to a tile border
            const dtPolyRef to = link.ref - base;
            if (to >= static_cast<dtPolyRef>(n)) return false;  // in another tile
            const int e0 = link.edge, e1 = (link.edge + 1) % static_cast<int>(poly.vertCount);
            linkTo_.push_back(static_cast<int>(to));
            for (int a = 0; a < 3; ++a) portals_.push_back(tile->verts[poly.verts[e0] * 3 + a]);
            for (int a = 0; a < 3; ++a) portals_.push_back(tile->verts[poly.verts[e1] * 3 + a]);
        }
    }
    firstVert_[n] = static_cast<int>(verts_.size() / 3);
    firstLink_[n] = static_cast<int>(linkTo_.size());
    base_ = base;
    count_ = n;
    return true;
}

const float* StraightPath::Portal(int from, int to) const {
    // The first link to `to` in the list, as Detour takes it.
    for (int l = firstLink_[from]; l < firstLink_[from + 1]; ++l)
        if (linkTo_[l] == to) return &portals_[6 * l];
    return nullptr;
}

void StraightPath::ClosestOnBoundary(int poly, const float* pos, float* closest) const {
    const float* verts = &verts_[3 * firstVert_[poly]];
    const int nv = firstVert_[poly + 1] - firstVert_[poly];
    // Inside by crossings: the point is kept, its height too. Only outside do
    // the distances to the edges count, so they are not worked out before.
    if (InsideOnGround<3>(verts, nv, pos)) {
        Copy(closest, pos);
        return;
    }
    // The nearest edge, the first of equals; edge j runs from vertex j to the next.
    float edgeDist[DT_VERTS_PER_POLYGON], edgeT[DT_VERTS_PER_POLYGON];
    for (int i = 0, j = nv - 1; i < nv; j = i++)
        edgeDist[j] = SegmentDistanceSq(pos, &verts[j * 3], &verts[i * 3], edgeT[j]);
    int nearest = 0;
    for (int i = 1; i < nv; ++i)
        if (edgeDist[i] < edgeDist[nearest]) nearest = i;
    Lerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % nv) * 3], edgeT[nearest]);
}

dtStatus StraightPath::Find(const float* startPos, const float* endPos, const dtPolyRef* path,
                            int pathSize, float* points, unsigned char* flags, dtPolyRef* refs,
                            int* count, int maxCorners) const {
    if (!count) return DT_FAILURE | DT_INVALID_PARAM;
    *count = 0;
    if (!ready() || !startPos || !Finite(startPos) || !endPos || !Finite(endPos) || !path ||
        pathSize <= 0 || !path[0] || maxCorners <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    const int first = Index(path[0]), last = Index(path[pathSize - 1]);
    if (first < 0 || last < 0) return DT_FAILURE | DT_INVALID_PARAM;

    float start[3], end[3];
    ClosestOnBoundary(first, startPos, start);
    ClosestOnBoundary(last, endPos, end);
    Corners out{points, flags, refs, count, maxCorners};
    dtStatus st = out.Append(start, DT_STRAIGHTPATH_START, path[0]);
    if (st != DT_IN_PROGRESS) return st;

    if (pathSize > 1) {
        // The funnel's apex and sides point at the start, the end or a
        // portal's ends, which stay put for the whole call.
        const float* apex = start;
        const float* left = start;
        const float* right = start;
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];

        for (int i = 0; i < pathSize; ++i) {
            const float* portalLeft;
            const float* portalRight;
            if (i + 1 < pathSize) {
                const int from = Index(path[i]), to = Index(path[i + 1]);
                const float* portal = from >= 0 && to >= 0 ? Portal(from, to) : nullptr;
                if (!portal) {
                    // A step that is no neighbour: stop at the point of this
                    // polygon nearest the end, a partial result.
                    if (from < 0) return DT_FAILURE | DT_INVALID_PARAM;
                    ClosestOnBoundary(from, endPos, end);
                    out.Append(end, 0, path[i]);
                    return DT_SUCCESS | DT_PARTIAL_RESULT |
                           (*count >= maxCorners ? DT_BUFFER_TOO_SMALL : 0);
                }
                portalLeft = portal;
                portalRight = portal + 3;
                // Starting on the first portal: it bends nothing.
                if (i == 0) {
                    float t;
                    if (SegmentDistanceSq(apex, portalLeft, portalRight, t) < 0.001f * 0.001f)
                        continue;
                }
            } else {
                portalLeft = end;
                portalRight = end;
            }

            if (Area2(apex, right, portalRight) <= 0.0f) {
                if (Same(apex, right) || Area2(apex, left, portalRight) > 0.0f) {
                    right = portalRight;  // the funnel narrows on the right
                    rightRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightIndex = i;
                } else {
                    // The right side crossed the left: its corner is the next
                    // apex, and the funnel starts again from there.
                    apex = left;
                    apexIndex = leftIndex;
                    st = out.Append(apex, leftRef ? 0 : DT_STRAIGHTPATH_END, leftRef);
                    if (st != DT_IN_PROGRESS) return st;
                    right = apex;
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }

            if (Area2(apex, left, portalLeft) >= 0.0f) {
                if (Same(apex, left) || Area2(apex, right, portalLeft) < 0.0f) {
                    left = portalLeft;
                    leftRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    apex = right;
                    apexIndex = rightIndex;
                    st = out.Append(apex, rightRef ? 0 : DT_STRAIGHTPATH_END, rightRef);
                    if (st != DT_IN_PROGRESS) return st;
                    left = apex;
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    out.Append(end, DT_STRAIGHTPATH_END, 0);
    return DT_SUCCESS | (*count >= maxCorners ? DT_BUFFER_TOO_SMALL : 0);
}

}  // namespace platform::navigation
