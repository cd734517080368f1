#pragma once
// The answer to a path query: the corners of the walkable path, first the
// start and last the end, both snapped onto the navmesh.
#include <vector>

#include "platform/math/Math.h"

namespace platform::navigation {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the (snapped) destination
    PathPartial,   // the destination is cut off; ends at the closest reachable point
    PathInvalid,   // no path: no navmesh, or the start or end is too far from it
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the corner-to-corner distances.
    float Length() const {
        float sum = 0;
        for (std::size_t i = 1; i < corners.size(); ++i)
            sum += glm::distance(corners[i - 1], corners[i]);
        return sum;
    }
};

// Where a point lands on the navmesh (SamplePosition).
struct NavMeshHit {
    Vec3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

}  // namespace platform::navigation
