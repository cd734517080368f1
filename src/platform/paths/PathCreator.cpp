/*
 * Builds a world-space curve from the object's local points and answers distance queries from it.
 * The queries go through path(), which compares its inputs with those of the last build, so an
 * edit or a move takes effect at the next query without any notification.
 */
#include "platform/paths/PathCreator.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform::paths {

NL_REGISTER_COMPONENT(PathCreator) {
    t.Field("points", &PathCreator::points);
    t.Field("closed", &PathCreator::closed);
}

const BezierPath& PathCreator::path() {
    const Mat4 m = transform().localToWorldMatrix();
    if (built_ && points == builtPoints_ && closed == builtClosed_ && m == builtMatrix_)
        return path_;
    std::vector<Vec3> world;
    world.reserve(points.size());
    // Points are transformed before the curve is built, so distances are in world units: two
    // points 3 apart on an object scaled by 2 give a length of 6.
    for (const Vec3& p : points) world.push_back(Vec3(m * Vec4(p, 1.0f)));
    path_ = BezierPath(std::move(world), closed);
    // Report a broken path once per edit of its points, not once per query.
    if (!path_.valid() && (!built_ || points != builtPoints_))
        log::Error(
            "PathCreator on '{}' needs at least two distinct points and has {}; it stays "
            "where its object is",
            gameObject().name, path_.points().size());
    // Stored only after the check above, which needs the previous points to tell an edit from a
    // mere move.
    builtPoints_ = points;
    builtClosed_ = closed;
    builtMatrix_ = m;
    built_ = true;
    return path_;
}

Vec3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) {
    const BezierPath& p = path();
    return p.valid() ? p.GetPointAtDistance(distance, end) : transform().position();
}

Vec3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) {
    const BezierPath& p = path();
    return p.valid() ? p.GetDirectionAtDistance(distance, end) : transform().forward();
}

Quat PathCreator::GetRotationAtDistance(float distance, EndOfPathInstruction end) {
    const BezierPath& p = path();
    // The object's own up is used, so tilting it banks whatever follows the path.
    return p.valid() ? p.GetRotationAtDistance(distance, end, transform().up())
                     : transform().rotation();
}

}  // namespace platform::paths
