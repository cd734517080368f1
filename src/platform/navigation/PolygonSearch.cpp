/*
 * Copies a one-tile Detour mesh into flat link arrays, then answers path queries from them without
 * walking Detour's link lists again. Init must have succeeded first; FindPath then decodes both
 * references and tries Route, which joins doorways through cost rows that BuildRow fills on
 * demand. When Route gives -1, or either end polygon fails the filter, Search runs an A* over the
 * same link arrays instead. Queries write to member scratch (node states, heap, route and
 * corridor), so one object can serve only one query at a time.
 */
#include "platform/navigation/PolygonSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::navigation {
namespace {

// Bits of Node::flags, tested by mask. A value of 0 means that this search has not reached the
// polygon yet.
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

bool PolygonSearch::Init(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes,
                         bool routes) {
    // Cleared before the first check, so an Init that fails after an earlier success leaves
    // ready() and hasRoutes() false.
    count_ = 0;
    portals_ = 0;
    if (nav.getMaxTiles() != 1) return false;
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->header || tile->header->polyCount <= 0) return false;
    // A pool that can run out cuts Detour's search short; this one never does.
    if (tile->header->polyCount > maxNodes) return false;
    const int n = tile->header->polyCount;
    const dtPolyRef base = nav.getPolyRefBase(tile);
    // One entry more than there are polygons, so that first_[p + 1] also ends the last polygon's
    // range. Polygons with 2, 0 and 3 links give 0, 2, 2, 5.
    first_.assign(n + 1, 0);
    linkTo_.clear();
    linkMid_.clear();
    passes_.assign(n, 0);
    for (int p = 0; p < n; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND) return false;
        // The filter is applied once, here. Polygon flags changed later have no effect on queries
        // until Init runs again.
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
            // Two links to one neighbour both get the midpoint of the first one's edge. The scan
            // always finds a match, since the link itself is in the list.
            for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
                if (tile->links[k].ref == link.ref) {
                    portal = &tile->links[k];
                    break;
                }
            // The edge after the last vertex closes the polygon: with 5 vertices, edge 4 runs from
            // vertex 4 to vertex 0.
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
    // Search raises the stamp before it uses it, so the new nodes, stamped 0, count as stale in
    // the first search.
    stamp_ = 0;
    // Only the pointer is kept, and FindPath decodes references through it, so the mesh must
    // outlive this object's use.
    nav_ = &nav;
    base_ = base;
    count_ = n;
    // The result can be ignored: when no table is built portals_ stays 0, and FindPath sends every
    // query to Search.
    if (routes) BuildRoutes();
    return true;
}

bool PolygonSearch::BuildRoutes() {
    // A doorway per pair of neighbouring polygons that both pass the filter,
    // at the midpoint the search would enter by from the lower-numbered one.
    doorPoly_.clear();
    doorMid_.clear();
    polyFirstDoor_.assign(count_ + 1, 0);
    std::vector<std::vector<int>> doorsOf(count_);
    for (int p = 0; p < count_; ++p) {
        if (!passes_[p]) continue;
        for (int l = first_[p]; l < first_[p + 1]; ++l) {
            const int q = linkTo_[l];
            // Taking only higher-numbered neighbours meets each pair once, from its lower side.
            if (q <= p || !passes_[q]) continue;
            const bool seen = std::any_of(doorsOf[p].begin(), doorsOf[p].end(), [&](int d) {
                return doorPoly_[2 * d] == q || doorPoly_[2 * d + 1] == q;
            });
            if (seen) continue;
            const int d = static_cast<int>(doorPoly_.size() / 2);
            doorPoly_.insert(doorPoly_.end(), {p, q});
            doorMid_.insert(doorMid_.end(), &linkMid_[3 * l], &linkMid_[3 * l] + 3);
            doorsOf[p].push_back(d);
            doorsOf[q].push_back(d);
        }
    }
    const int doors = static_cast<int>(doorPoly_.size() / 2);
    // The table is doors² entries; past this the A* answers everything.
    constexpr int kMaxDoors = 1024;
    // At 1024 doorways the two tables hold 1,048,576 entries each, and a doorway number still fits
    // the unsigned short of routeBack_.
    if (doors == 0 || doors > kMaxDoors) return false;
    polyDoors_.clear();
    for (int p = 0; p < count_; ++p) {
        polyFirstDoor_[p] = static_cast<int>(polyDoors_.size());
        polyDoors_.insert(polyDoors_.end(), doorsOf[p].begin(), doorsOf[p].end());
    }
    polyFirstDoor_[count_] = static_cast<int>(polyDoors_.size());

    // One step: from a doorway's midpoint across one of its two polygons to
    // another doorway of that polygon.
    stepFirst_.assign(doors + 1, 0);
    stepTo_.clear();
    stepCost_.clear();
    for (int d = 0; d < doors; ++d) {
        stepFirst_[d] = static_cast<int>(stepTo_.size());
        for (int side = 0; side < 2; ++side) {
            for (int e : doorsOf[doorPoly_[2 * d + side]]) {
                // The doorway is listed under both of its polygons, so it meets itself once on
                // each side.
                if (e == d) continue;
                stepTo_.push_back(e);
                stepCost_.push_back(Distance(&doorMid_[3 * d], &doorMid_[3 * e]));
            }
        }
    }
    stepFirst_[doors] = static_cast<int>(stepTo_.size());
    // Rows are worked out when a route first leaves by their doorway.
    routeCost_.assign(static_cast<std::size_t>(doors) * doors, 0.0f);
    routeBack_.assign(static_cast<std::size_t>(doors) * doors, 0);
    rowReady_.assign(doors, 0);
    // A shortest walk passes no doorway twice and a corridor holds no polygon twice, so these
    // sizes spare Route any allocation.
    route_.reserve(doors + 1);
    corridor_.reserve(count_);
    visited_.assign(count_, -1);
    // Set last, because hasRoutes() lets queries into the table as soon as this is above 0.
    portals_ = doors;
    return true;
}

void PolygonSearch::BuildRow(int from) {
    // Dijkstra from one doorway: few steps per doorway, so some microseconds.
    const int doors = portals_;
    float* cost = &routeCost_[static_cast<std::size_t>(from) * doors];
    unsigned short* back = &routeBack_[static_cast<std::size_t>(from) * doors];
    std::fill(cost, cost + doors, std::numeric_limits<float>::infinity());
    cost[from] = 0;
    // The row's own doorway points to itself; Route stops following the row when it gets there.
    back[from] = static_cast<unsigned short>(from);
    // Reversed order turns the standard max-heap into one that pops the cheapest entry, and the
    // lower doorway number among equal costs.
    const auto later = [](const std::pair<float, int>& x, const std::pair<float, int>& y) {
        return x > y;
    };
    rowOpen_.clear();
    rowOpen_.emplace_back(0.0f, from);
    while (!rowOpen_.empty()) {
        std::pop_heap(rowOpen_.begin(), rowOpen_.end(), later);
        const auto [c, d] = rowOpen_.back();
        rowOpen_.pop_back();
        // A cheaper way pushes a second entry and leaves the old one in the heap. If a doorway was
        // pushed at 5 and then at 3, the 5 is popped later and skipped here.
        if (c > cost[d]) continue;  // a stale entry
        for (int k = stepFirst_[d]; k < stepFirst_[d + 1]; ++k) {
            const int e = stepTo_[k];
            const float ce = c + stepCost_[k];
            // Strictly less, so steps of zero length between coinciding midpoints cannot push
            // entries for ever.
            if (ce < cost[e]) {
                cost[e] = ce;
                back[e] = static_cast<unsigned short>(d);
                rowOpen_.emplace_back(ce, e);
                std::push_heap(rowOpen_.begin(), rowOpen_.end(), later);
            }
        }
    }
    rowReady_[from] = 1;
}

// Moves a hole up from i and drops the node into it at the end. The node's total must be set
// before the call. Parents of equal total stay above, which keeps the order of ties.
void PolygonSearch::BubbleUp(int i, int node) {
    int parent = (i - 1) / 2;
    while (i > 0 && nodes_[heap_[parent]].total > nodes_[node].total) {
        heap_[i] = heap_[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    heap_[i] = node;
}

// Sinks the hole all the way to a leaf along the smaller children, the left one on a tie, without
// looking at the node's own total. BubbleUp then lifts the node to its place. Stopping early would
// also give a valid heap, but could order equal totals differently.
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

// Resets a node the first time a search meets it, which saves clearing all of them per query. It
// must come before any read of the node's flags, cost or parent.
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
    const int s = static_cast<int>(start), goal = static_cast<int>(end);
    // Doorways join only polygons that pass the filter, so an end that fails it has none. Search
    // does not test the start polygon, so it can still leave from one that fails.
    if (hasRoutes() && passes_[s] && passes_[goal]) {
        const int n = Route(s, goal, startPos, endPos, path, maxPath, reached);
        if (n >= 0) return n;
    }
    return Search(s, goal, startPos, endPos, path, maxPath, reached);
}

int PolygonSearch::Route(int start, int goal, const float* startPos, const float* endPos,
                         dtPolyRef* path, int maxPath, bool& reached) {
    // The best pair of a doorway out of the start polygon and one into the
    // goal's; the first pair wins a tie, so the answer is the same each time.
    const int doors = portals_;
    float best = std::numeric_limits<float>::infinity();
    int out = -1, in = -1;
    // Room for two doorways per polygon edge; a goal with more is left to Search.
    float inCost[DT_VERTS_PER_POLYGON * 2];
    const int inFirst = polyFirstDoor_[goal], inCount = polyFirstDoor_[goal + 1] - inFirst;
    if (inCount > static_cast<int>(std::size(inCost))) return -1;
    for (int j = 0; j < inCount; ++j)
        inCost[j] = Distance(&doorMid_[3 * polyDoors_[inFirst + j]], endPos);
    for (int i = polyFirstDoor_[start]; i < polyFirstDoor_[start + 1]; ++i) {
        const int a = polyDoors_[i];
        if (!rowReady_[a]) BuildRow(a);
        const float outCost = Distance(startPos, &doorMid_[3 * a]);
        const float* row = &routeCost_[static_cast<std::size_t>(a) * doors];
        for (int j = 0; j < inCount; ++j) {
            // For example, 2 to the doorway, 5 along the row and 1 to the end make 8. With one
            // doorway for both ends the row adds 0. An unreachable pair is infinite and never less
            // than best, so `out` stays -1 if no pair connects.
            const float total = outCost + row[polyDoors_[inFirst + j]] + inCost[j];
            if (total < best) {
                best = total;
                out = a;
                in = polyDoors_[inFirst + j];
            }
        }
    }
    if (out < 0) return -1;

    // The doorways from `out` to `in`, then the polygons between them: the
    // start, the polygon each step from one doorway to the next crosses, the
    // goal. A step may stay in the polygon it came from (a walk that only
    // touches a doorway), and a loop is cut out, so no polygon comes twice.
    route_.clear();
    const unsigned short* back = &routeBack_[static_cast<std::size_t>(out) * doors];
    // The row stores predecessors, so the walk comes out from the goal's side and is reversed
    // below.
    for (int d = in; d != out; d = back[d]) route_.push_back(d);
    route_.push_back(out);
    std::reverse(route_.begin(), route_.end());
    corridor_.clear();
    auto add = [&](int poly) {
        // visited_ is not cleared between queries. An entry counts only if it lies inside the
        // present corridor and that place holds this polygon, so leftovers do no harm. With
        // corridor A, B, C, adding B finds place 1 and cuts back to A, B.
        const int at = visited_[poly];
        if (at >= 0 && at < static_cast<int>(corridor_.size()) && corridor_[at] == poly) {
            corridor_.resize(at + 1);  // back where the corridor was: drop the loop
            return;
        }
        visited_[poly] = static_cast<int>(corridor_.size());
        corridor_.push_back(poly);
    };
    add(start);
    for (std::size_t k = 1; k < route_.size(); ++k) {
        const int* a = &doorPoly_[2 * route_[k - 1]];
        const int* b = &doorPoly_[2 * route_[k]];
        // Picks the polygon that both doorways border; there is one, since steps are only made
        // within a polygon. For doorways (3, 7) and (7, 9), 3 is not in the second, so 7 is added.
        add(a[0] == b[0] || a[0] == b[1] ? a[0] : a[1]);
    }
    add(goal);
    const int written = std::min(static_cast<int>(corridor_.size()), maxPath);
    // Detour keeps the polygon index in the lowest bits of a reference, and these are zero in the
    // tile's base.
    for (int i = 0; i < written; ++i) path[i] = base_ | static_cast<dtPolyRef>(corridor_[i]);
    reached = written == static_cast<int>(corridor_.size());
    return written;
}

int PolygonSearch::Search(int s, int goal, const float* startPos, const float* endPos,
                          dtPolyRef* path, int maxPath, bool& reached) {
    // When the counter wraps to 0, all nodes are restamped, or one left from an old search could
    // pass for current.
    if (++stamp_ == 0) {
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
    heapSize_ = 0;
    Touch(s);
    Node& first = nodes_[s];
    std::copy(startPos, startPos + 3, first.pos);
    first.total = Distance(startPos, endPos) * kHeuristicScale;
    first.flags = kOpen;
    BubbleUp(heapSize_++, s);
    int lastBest = s;
    // The start is the best polygon so far, so a search that finds nothing nearer the end returns
    // the start alone.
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
            // Flags are 0 only on the first visit, so a later, cheaper way in changes the cost and
            // parent but not the position.
            if (nb.flags == 0) std::copy(&linkMid_[3 * l], &linkMid_[3 * l] + 3, nb.pos);
            float cost, heuristic;
            // The last leg to the end position goes into the goal's cost: 4 so far, 2 to the edge
            // and 1 to the end give a total of 7, with nothing left to estimate.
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
            // A closed polygon reached more cheaply is opened again and goes back into the heap
            // below.
            nb.flags = static_cast<unsigned char>(nb.flags & ~kClosed);
            nb.cost = cost;
            nb.total = total;
            if (nb.flags & kOpen) {
                // Its total has only gone down, so moving it up from its present place is enough
                // to restore the heap.
                for (int i = 0; i < heapSize_; ++i)
                    if (heap_[i] == next) {
                        BubbleUp(i, next);
                        break;
                    }
            } else {
                nb.flags |= kOpen;
                BubbleUp(heapSize_++, next);
            }
            // Compares the estimate alone, not the cost, to remember the polygon nearest the end.
            // The goal's 0 does not win if another estimate was already 0, which is why popping
            // the goal sets lastBest itself.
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
    // Drops polygons from the far end: with a length of 10 and a maxPath of 4, six steps back
    // leave c at the fourth from the start.
    for (int k = length; k > maxPath; --k) c = nodes_[c].parent;
    const int written = std::min(length, maxPath);
    // Parents lead back towards the start, so the array is filled from its last place to its
    // first.
    for (int i = written - 1; i >= 0; --i) {
        path[i] = base_ | static_cast<dtPolyRef>(c);
        c = nodes_[c].parent;
    }
    reached = lastBest == goal;
    return written;
}

}  // namespace platform::navigation
