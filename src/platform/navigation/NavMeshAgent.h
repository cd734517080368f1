#pragma once
// A character that walks the navmesh: given a destination it plans a path at
// once (no pending state) and moves its object along the corners each frame,
// in game time, speeding up and braking at `acceleration`. It stands still
// while the game-time scale is 0, while `isStopped` is set and while it is
// switched off.
#include "platform/math/Math.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/scene/Component.h"

namespace platform::navigation {

class Navigation;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // m/s, top speed along the path
    float angularSpeed = 120;    // degrees/s, turn towards the walking direction
    float acceleration = 8;      // m/s², for speeding up and for braking
    float stoppingDistance = 0;  // m; the agent stops this far before the end
    bool autoBraking = true;     // brake so that it stops at the end instead of overshooting
    bool updateRotation = true;  // turn the object about the vertical axis as it walks
    float baseOffset = 0;        // m; height of the object's origin above the navmesh
    bool isStopped = false;      // holds the agent where it is; the path is kept

    // Plans a path from where the agent stands. False (no path) when the
    // target is too far from the navmesh or nothing leads there; a partial
    // path walks to the reachable point closest to the target.
    bool SetDestination(const Vec3& target);
    // The end of the current path (the target snapped onto the navmesh).
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    const NavMeshPath& path() const { return path_; }
    // Distance left along the path; 0 without one.
    float remainingDistance() const;
    const Vec3& velocity() const { return velocity_; }
    // The agent came within `stoppingDistance` of its path's end and stopped.
    bool hasArrived() const { return arrived_; }
    bool isOnNavMesh() const { return onMesh_; }

    // Moves the agent (and its object) to the nearest navmesh point without
    // walking and drops the path. False, and nothing moves, when no navmesh
    // point lies within the query extents.
    bool Warp(const Vec3& position);
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

    // One frame of walking; called by Navigation.
    void Step(Navigation& navigation, float dt);

private:
    Navigation& nav();
    // Puts the agent on the mesh where its object stands.
    bool Place(Navigation& navigation);
    void ObjectTo(const Vec3& onMesh);
    bool Replan(Navigation& navigation);
    bool MovedFromOutside() const;

    NavMeshPath path_;
    Vec3 destination_{0, 0, 0};
    Vec3 requested_{0, 0, 0};  // the target as asked, for re-planning
    Vec3 position_{0, 0, 0};   // on the mesh; the object sits baseOffset above it
    Vec3 velocity_{0, 0, 0};
    float currentSpeed_ = 0;
    std::size_t nextCorner_ = 0;
    int meshVersion_ = -1;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool onMesh_ = false;
    bool offMeshReported_ = false;
};

}  // namespace platform::navigation
