#pragma once
// The polygon search of a path query over flat arrays laid out once per mesh.
//
// A reachable goal is answered from a table of shortest routes between the
// mesh's doorways (the edges polygons share, walked through their
// midpoints), each row worked out the first time a route leaves by its
// doorway: the corridor is the one
// whose route start -> doorways -> goal is shortest, found by trying the
// start polygon's doorways against the goal polygon's. That costs a few
// table reads instead of a search that opens most of the house for a long
// crossing.
//
// A goal that cannot be reached (or a mesh too large for the table) is
// searched with Detour's A* step for step (the same float operations, the
// same heap order, a polygon's position fixed at the edge where it is first
// reached), so a cut-off path ends where dtNavMeshQuery::findPath ends it.
// Internal to the navigation facility.
#include <utility>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform::navigation {

class PolygonSearch {
public:
    // False for meshes it does not cover (more than one tile, off-mesh links,
    // links across tile borders, more polygons than Detour's node pool of
    // `maxNodes` holds): use Detour's own search for those. Without `routes`
    // every query is searched as Detour searches it.
    bool Init(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes, bool routes = true);
    bool ready() const { return count_ > 0; }
    // Whether reachable goals are answered from the doorway table.
    bool hasRoutes() const { return portals_ > 0; }

    // The polygons from start to the goal's polygon, or, when the goal cannot
    // be reached, to the reachable one nearest it (`reached` false), as
    // findPath with a pool that never runs out. A corridor longer than
    // `maxPath` is cut to its first `maxPath` polygons (`reached` false).
    // Returns how many were written to `path`.
    int FindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                 dtPolyRef* path, int maxPath, bool& reached);

private:
    bool BuildRoutes();
    void BuildRow(int from);
    // The corridor by the doorway table; -1 when the goal is not reachable.
    int Route(int start, int goal, const float* startPos, const float* endPos, dtPolyRef* path,
              int maxPath, bool& reached);
    int Search(int start, int goal, const float* startPos, const float* endPos, dtPolyRef* path,
               int maxPath, bool& reached);
    void BubbleUp(int i, int node);
    void TrickleDown(int i, int node);
    void Touch(int node);

    const dtNavMesh* nav_ = nullptr;
    int count_ = 0;
    dtPolyRef base_ = 0;
    // Polygon p's links are links_[first_[p] .. first_[p + 1]), in Detour's order.
    std::vector<int> first_;
    std::vector<int> linkTo_;
    std::vector<float> linkMid_;  // 3 per link: where the polygon is entered from p
    std::vector<unsigned char> passes_;

    // Search state by polygon, valid where stamp_ is this search's.
    struct Node {
        unsigned stamp = 0;
        unsigned char flags = 0;  // 1 open, 2 closed
        int parent = -1;
        float cost = 0, total = 0;
        float pos[3] = {0, 0, 0};
    };
    std::vector<Node> nodes_;
    unsigned stamp_ = 0;
    std::vector<int> heap_;
    int heapSize_ = 0;

    // The doorway table: doorway d joins polygons doorPoly_[2d], [2d + 1] at
    // the midpoint doorMid_[3d ..]; polygon p's doorways are
    // polyDoors_[polyFirstDoor_[p] .. polyFirstDoor_[p + 1]). Row a of
    // routeCost_ is the shortest walk from doorway a's midpoint to every
    // other one through doorway midpoints (infinite: not reachable), and
    // routeBack_ the doorway before the last on that walk; a row is filled
    // the first time a route leaves by its doorway (rowReady_).
    int portals_ = 0;
    std::vector<int> doorPoly_;
    std::vector<float> doorMid_;
    std::vector<int> polyFirstDoor_;
    std::vector<int> polyDoors_;
    std::vector<float> routeCost_;
    std::vector<unsigned short> routeBack_;
    std::vector<unsigned char> rowReady_;
    // Steps between doorways across a polygon they share, by doorway.
    std::vector<int> stepFirst_;
    std::vector<int> stepTo_;
    std::vector<float> stepCost_;
    std::vector<std::pair<float, int>> rowOpen_;
    // Scratch of a route: its doorways, its polygons, and where each polygon
    // stands in the corridor.
    std::vector<int> route_;
    std::vector<int> corridor_;
    std::vector<int> visited_;
};

}  // namespace platform::navigation
