#pragma once
// A designer-drawn path on a scene object: points in the object's space and a
// closed flag. Queries answer in world space; the curve is rebuilt when the
// points, the flag or the object's placement change.
#include <vector>

#include "platform/math/Math.h"
#include "platform/paths/BezierPath.h"
#include "platform/scene/Component.h"

namespace platform::paths {

class PathCreator : public Component {
public:
    std::vector<Vec3> points;  // in the object's space, in travel order
    bool closed = false;

    // The curve in world space. With fewer than two distinct points it has
    // length 0 and stays at the object (one error in the log per change).
    const BezierPath& path();

    float length() { return path().length(); }
    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop);
    Vec3 GetDirectionAtDistance(float distance,
                                EndOfPathInstruction end = EndOfPathInstruction::Loop);
    Quat GetRotationAtDistance(float distance,
                               EndOfPathInstruction end = EndOfPathInstruction::Loop);
    float GetClosestDistanceAlongPath(const Vec3& worldPoint) {
        return path().GetClosestDistanceAlongPath(worldPoint);
    }

private:
    BezierPath path_;
    std::vector<Vec3> builtPoints_;
    bool builtClosed_ = false;
    Mat4 builtMatrix_{0.0f};
    bool built_ = false;
};

}  // namespace platform::paths
