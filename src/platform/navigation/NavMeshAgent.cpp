/*
 * Walks an object along navmesh corners. SetDestination plans the path, and each Step spends a
 * distance budget along it, then writes the new position to the transform. The agent keeps its own
 * position on the mesh and compares it with the transform, so a move made elsewhere is noticed and
 * the path planned again. A stored navmesh version does the same for a rebuilt mesh; -1 forces a
 * fresh placement.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/World.h"

namespace platform::navigation {
namespace {

// Distance in metres within which the stopping point counts as reached, so rounding cannot keep an
// agent walking.
constexpr float kArriveEpsilon = 1e-3f;
constexpr float kMovedEpsilon = 1e-4f;

// A broken offset from data must not push NaNs into the transform every frame.
float Offset(float baseOffset) {
    return std::isfinite(baseOffset) ? baseOffset : 0.0f;
}

// Yaw in degrees measured from +Z towards +X, so an object facing +X has heading 90.
float Heading(const Quat& q) {
    const Vec3 f = q * math::kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

NL_REGISTER_COMPONENT(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("isStopped", &NavMeshAgent::isStopped);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

// Queries go through here so that the navmesh exists before they use it. OnEnable asks for the
// facility directly and so does not trigger the build.
Navigation& NavMeshAgent::nav() {
    Navigation& n = world().Facility<Navigation>();
    n.EnsureBuilt(world());
    return n;
}

void NavMeshAgent::OnEnable() {
    world().Facility<Navigation>().AddAgent(*this);
    // Placed on the first step or query: the scene's navmesh is built only
    // after the scene's objects have been switched on.
    meshVersion_ = -1;
}

void NavMeshAgent::OnDisable() {
    // Unlike OnEnable, this accepts that the navigation subsystem may be absent.
    if (auto* n = world().GetSubsystem<Navigation>()) n->RemoveAgent(*this);
    ResetPath();
    onMesh_ = false;
    meshVersion_ = -1;
}

void NavMeshAgent::ObjectTo(const Vec3& onMesh) {
    transform().SetPosition(onMesh + Vec3(0, Offset(baseOffset), 0));
}

bool NavMeshAgent::Place(Navigation& navigation) {
    // Recorded even when the search fails. With position_ then set to the feet, Step does not
    // search again until the mesh or the object changes.
    meshVersion_ = navigation.version();
    const Vec3 feet = transform().position() - Vec3(0, Offset(baseOffset), 0);
    Vec3 onMesh;
    onMesh_ = navigation.FindNearestPoint(feet, onMesh);
    position_ = onMesh_ ? onMesh : feet;
    if (onMesh_) {
        ObjectTo(position_);
        offMeshReported_ = false;
    }
    return onMesh_;
}

// A changed baseOffset also counts as a move, because the expected height is worked out from its
// present value.
bool NavMeshAgent::MovedFromOutside() const {
    return glm::distance(transform().position(), position_ + Vec3(0, Offset(baseOffset), 0)) >
           kMovedEpsilon;
}

// Keeps currentSpeed_, so a new destination given in mid-walk does not restart the agent from
// rest. Corner 0 is the starting point, so walking begins towards corner 1.
bool NavMeshAgent::Replan(Navigation& navigation) {
    arrived_ = false;
    velocity_ = Vec3(0);
    nextCorner_ = 1;
    hasPath_ = onMesh_ && navigation.CalculatePath(position_, requested_, path_);
    if (!hasPath_) {
        path_.ClearCorners();
        return false;
    }
    destination_ = path_.corners.back();
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) {
        log::Error("NavMeshAgent on '{}': SetDestination needs an agent that is switched on",
                   gameObject().name);
        return false;
    }
    if (!math::IsFinite(target)) {
        log::Error("NavMeshAgent on '{}': the destination is not a finite point",
                   gameObject().name);
        return false;
    }
    Navigation& n = nav();
    if (meshVersion_ != n.version() || MovedFromOutside()) Place(n);
    // Keeps the raw target rather than the snapped end, so a plan on a later navmesh can get
    // closer to what was asked.
    requested_ = target;
    if (!onMesh_) {
        // Once per time off the mesh, not once per call from a per-step caller.
        if (!offMeshReported_)
            log::Error("NavMeshAgent on '{}' is not on the navmesh, so it has no path",
                       gameObject().name);
        offMeshReported_ = true;
        ResetPath();
        return false;
    }
    return Replan(n);
}

// Adds the leg to the next corner and the legs after it: from (0,0,0) with corners (3,0,0) and
// (3,0,4) ahead, 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || nextCorner_ >= path_.corners.size()) return 0;
    float d = glm::distance(position_, path_.corners[nextCorner_]);
    for (std::size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
        d += glm::distance(path_.corners[i - 1], path_.corners[i]);
    return d;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    Navigation& n = nav();
    Vec3 onMesh;
    if (!n.FindNearestPoint(position, onMesh)) return false;
    // Version, position and transform are updated together, so the next Step sees neither a new
    // mesh nor an outside move.
    meshVersion_ = n.version();
    onMesh_ = true;
    position_ = onMesh;
    ObjectTo(onMesh);
    ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    path_.ClearCorners();
    nextCorner_ = 0;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavMeshAgent::Step(Navigation& navigation, float dt) {
    if (meshVersion_ != navigation.version() || MovedFromOutside()) {
        // A new navmesh or a hand-placed object: stand where the object is and
        // plan again from there.
        Place(navigation);
        if (hasPath_) Replan(navigation);
    }
    if (!(dt > 0)) return;  // paused: keep still, keep the last velocity
    // Speed drops to zero at once here, so an agent released from isStopped accelerates again from
    // rest.
    if (!hasPath_ || !onMesh_ || isStopped || arrived_) {
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
        return;
    }
    const float stop = std::max(0.0f, stoppingDistance);
    const float remaining = remainingDistance();
    if (remaining <= stop + kArriveEpsilon) {
        arrived_ = true;
        velocity_ = Vec3(0);
        currentSpeed_ = 0;
        return;
    }
    float target = std::max(0.0f, speed);
    // The highest speed from which it can still stop in the distance left, from v² = 2as. At 8
    // m/s², 0.25 m left allows 2 m/s, while 1 m allows 4, so the default top speed of 3.5 applies.
    if (autoBraking && acceleration > 0)
        target = std::min(target, std::sqrt(2 * acceleration * (remaining - stop)));
    // An acceleration of zero or less means no ramp: the agent takes the target speed at once.
    currentSpeed_ =
        acceleration > 0 ? math::MoveTowards(currentSpeed_, target, acceleration * dt) : target;
    float step = std::min(currentSpeed_ * dt, remaining - stop);
    Vec3 p = position_;
    // Distance left over at a corner is spent on the next leg: with a step of 0.5 and a corner 0.2
    // away, 0.3 goes into the following one. A corner at distance zero takes the first branch, so
    // the division never sees d = 0.
    while (step > 0 && nextCorner_ < path_.corners.size()) {
        const Vec3& corner = path_.corners[nextCorner_];
        const float d = glm::distance(p, corner);
        if (d <= step) {
            p = corner;
            step -= d;
            ++nextCorner_;
        } else {
            p += (corner - p) * (step / d);
            step = 0;
        }
    }
    // Taken from the net displacement, so a step round a corner reports the straight line between
    // its ends.
    velocity_ = (p - position_) / dt;
    position_ = p;
    ObjectTo(p);
    if (updateRotation) {
        const Vec2 flat(velocity_.x, velocity_.z);
        // With almost no horizontal movement there is no direction to face, so the rotation is
        // left alone.
        if (glm::length(flat) > 1e-4f) {
            const float current = Heading(transform().rotation());
            const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
            const float delta = math::DeltaAngle(current, wanted);
            const float maxTurn = std::max(0.0f, angularSpeed) * dt;
            const float turn = std::clamp(delta, -maxTurn, maxTurn);
            // Sets a pure yaw, which drops any pitch or roll. At 120 degrees per second and a dt
            // of 0.02, the turn is at most 2.4 degrees.
            transform().SetRotation(math::AngleAxis(current + turn, math::kUp));
        }
    }
    // Marks arrival in the same frame; velocity_ keeps this frame's value until the next Step
    // clears it.
    if (remainingDistance() <= stop + kArriveEpsilon) arrived_ = true;
}

}  // namespace platform::navigation
