#pragma once
// The polygon search of a path query over flat arrays: Detour's A* step for
// step (the same float operations, the same heap order, a polygon's position
// fixed at the edge where it is first reached), so it returns exactly the
// corridor dtNavMeshQuery::findPath returns, at about half the cost. Detour's
// version walks linked lists, looks up a hash per neighbour and finds the
// portal of every edge again; here the links and their midpoints are laid out
// once per mesh. Internal to the navigation facility.
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform::navigation {

class PolygonSearch {
public:
    // False for meshes it does not cover (more than one tile, off-mesh links,
    // links across tile borders, more polygons than Detour's node pool of
    // `maxNodes` holds): use Detour's own search for those.
    bool Init(const dtNavMesh& nav, const dtQueryFilter& filter, int maxNodes);
    bool ready() const { return count_ > 0; }

    // As findPath with a pool that never runs out: the polygons from start
    // to the goal's polygon, or to the reachable one nearest the goal
    // (`reached` false). Returns how many were written to `path`.
    int FindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                 dtPolyRef* path, int maxPath, bool& reached);

private:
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
};

}  // namespace platform::navigation
