#include "platform/navigation/PolygonSearch.h"

#include <algorithm>
#include <cmath>

namespace platform::navigation {
namespace {

constexpr unsigned char kOpen = 1;
constexpr unsigned char kClosed = 2;
constexpr float kHeuristicScale = 0.999f;  // Detour's H_SCALE

// dtVdist, term for term, so that sums and ties come out as Detour's.
float Distance(const float* a, const float* b) {
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool PolygonSearch::Init(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes) {
    count_ = 0;
    if (nav.getMaxTiles() != 1) return false;
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->header || tile->header->polyCount <= 0) return false;
    // A pool that can run out cuts Detour's search short; this one never does.
    if (tile->header->polyCount > maxNodes) return false;
    const int n = tile->header->polyCount;
    const dtPolyRef base = nav.getPolyRefBase(tile);
    first_.assign(n + 1, 0);
    linkTo_.clear();
    linkMid_.clear();
    passes_.assign(n, 0);
    for (int p = 0; p < n; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND) return false;
        passes_[p] = (poly.flags & filter.getIncludeFlags()) != 0 &&
                     (poly.flags & filter.getExcludeFlags()) == 0;
        first_[p] = static_cast<int>(linkTo_.size());
        for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            if (!link.ref) continue;  // Detour skips these too
            if (link.side != 0xff) return false;
            unsigned salt = 0, tileIndex = 0, polyIndex = 0;
            nav.decodePolyId(link.ref, salt, tileIndex, polyIndex);
            if (tileIndex != 0 || polyIndex >= static_cast<unsigned>(n)) return false;
            // Detour enters through the first link to that polygon in the list.
            const dtLink* portal = &link;
            for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
                if (tile->links[k].ref == link.ref) {
                    portal = &tile->links[k];
                    break;
                }
            const int e0 = portal->edge, e1 = e0 + 1 < poly.vertCount ? e0 + 1 : 0;
            const float* left = &tile->verts[poly.verts[e0] * 3];
            const float* right = &tile->verts[poly.verts[e1] * 3];
            linkTo_.push_back(static_cast<int>(polyIndex));
            for (int a = 0; a < 3; ++a) linkMid_.push_back((left[a] + right[a]) * 0.5f);
        }
    }
    first_[n] = static_cast<int>(linkTo_.size());
    nodes_.assign(n, Node{});
    heap_.assign(n + 1, 0);
    stamp_ = 0;
    nav_ = &nav;
    base_ = base;
    count_ = n;
    return true;
}

void PolygonSearch::BubbleUp(int i, int node) {
    int parent = (i - 1) / 2;
    while (i > 0 && nodes_[heap_[parent]].total > nodes_[node].total) {
        heap_[i] = heap_[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    heap_[i] = node;
}

void PolygonSearch::TrickleDown(int i, int node) {
    int child = i * 2 + 1;
    while (child < heapSize_) {
        if (child + 1 < heapSize_ && nodes_[heap_[child]].total > nodes_[heap_[child + 1]].total)
            ++child;
        heap_[i] = heap_[child];
        i = child;
        child = i * 2 + 1;
    }
    BubbleUp(i, node);
}

void PolygonSearch::Touch(int node) {
    Node& n = nodes_[node];
    if (n.stamp == stamp_) return;
    n = Node{};
    n.stamp = stamp_;
}

int PolygonSearch::FindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                            const float* endPos, dtPolyRef* path, int maxPath, bool& reached) {
    reached = false;
    if (!ready() || maxPath <= 0) return 0;
    unsigned salt = 0, tile = 0, start = 0, end = 0;
    nav_->decodePolyId(startRef, salt, tile, start);
    nav_->decodePolyId(endRef, salt, tile, end);
    if (start >= static_cast<unsigned>(count_) || end >= static_cast<unsigned>(count_)) return 0;
    if (startRef == endRef) {
        path[0] = startRef;
        reached = true;
        return 1;
    }
    if (++stamp_ == 0) {
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    heapSize_ = 0;
    const int s = static_cast<int>(start), goal = static_cast<int>(end);
    Touch(s);
    Node& first = nodes_[s];
    std::copy(startPos, startPos + 3, first.pos);
    first.total = Distance(startPos, endPos) * kHeuristicScale;
    first.flags = kOpen;
    BubbleUp(heapSize_++, s);
    int lastBest = s;
    float lastBestCost = first.total;

    while (heapSize_ > 0) {
        const int best = heap_[0];
        --heapSize_;
        TrickleDown(0, heap_[heapSize_]);
        Node& b = nodes_[best];
        b.flags = static_cast<unsigned char>((b.flags & ~kOpen) | kClosed);
        if (best == goal) {
            lastBest = best;
            break;
        }
        for (int l = first_[best]; l < first_[best + 1]; ++l) {
            const int next = linkTo_[l];
            if (next == b.parent || !passes_[next]) continue;
            Touch(next);
            Node& nb = nodes_[next];
            if (nb.flags == 0) std::copy(&linkMid_[3 * l], &linkMid_[3 * l] + 3, nb.pos);
            float cost, heuristic;
            if (next == goal) {
                const float curCost = Distance(b.pos, nb.pos);
                const float endCost = Distance(nb.pos, endPos);
                cost = b.cost + curCost + endCost;
                heuristic = 0;
            } else {
                cost = b.cost + Distance(b.pos, nb.pos);
                heuristic = Distance(nb.pos, endPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            if ((nb.flags & kOpen) && total >= nb.total) continue;
            if ((nb.flags & kClosed) && total >= nb.total) continue;
            nb.parent = best;
            nb.flags = static_cast<unsigned char>(nb.flags & ~kClosed);
            nb.cost = cost;
            nb.total = total;
            if (nb.flags & kOpen) {
                for (int i = 0; i < heapSize_; ++i)
                    if (heap_[i] == next) {
                        BubbleUp(i, next);
                        break;
                    }
            } else {
                nb.flags |= kOpen;
                BubbleUp(heapSize_++, next);
            }
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = next;
            }
        }
    }

    // Polygons from the start, cut to the first maxPath as Detour cuts them.
    int length = 0;
    for (int c = lastBest; c >= 0; c = nodes_[c].parent) ++length;
    int c = lastBest;
    for (int k = length; k > maxPath; --k) c = nodes_[c].parent;
    const int written = std::min(length, maxPath);
    for (int i = written - 1; i >= 0; --i) {
        path[i] = base_ | static_cast<dtPolyRef>(c);
        c = nodes_[c].parent;
    }
    reached = lastBest == goal;
    return written;
}

}  // namespace platform::navigation
