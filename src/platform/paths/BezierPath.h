#pragma once
// A smooth path through a list of points: one cubic Bezier segment between
// each pair of neighbouring points (and from the last back to the first when
// closed), with control handles set automatically so the curve passes through
// every point without kinks. It is sampled finely once, so queries by
// travelled distance are a binary search.
#include <vector>

#include "platform/math/Math.h"
#include "platform/paths/EndOfPathInstruction.h"

namespace platform::paths {

class BezierPath {
public:
    BezierPath() = default;
    // Repeated neighbouring points count once. Fewer than two distinct points
    // make a path of length 0 that stays on its one point (or the origin).
    BezierPath(std::vector<Vec3> points, bool closed);

    bool valid() const { return cumulative_.size() >= 2; }
    bool closed() const { return closed_; }
    float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    const std::vector<Vec3>& points() const { return anchors_; }

    // Where a travelled distance lands under an end rule: in [0, length].
    float MapDistance(float distance, EndOfPathInstruction end) const;
    Vec3 GetPointAtDistance(float distance,
                            EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit tangent in the path's forward sense (it does not flip while a
    // Reverse rule runs back).
    Vec3 GetDirectionAtDistance(float distance,
                                EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Facing along the tangent, kept upright against `up`.
    Quat GetRotationAtDistance(float distance,
                               EndOfPathInstruction end = EndOfPathInstruction::Loop,
                               const Vec3& up = math::kUp) const;
    // Distance along the path of the path's point nearest `point`.
    float GetClosestDistanceAlongPath(const Vec3& point) const;

    // The segment's cubic at t in [0, 1], and its derivative.
    int segmentCount() const { return static_cast<int>(controls_.size() / 4); }
    Vec3 Evaluate(int segment, float t) const;
    Vec3 Derivative(int segment, float t) const;

private:
    struct Sample {
        int segment;
        float t;
    };
    // The sample interval holding distance d, and how far into it d lies.
    std::size_t Locate(float d, float& fraction) const;

    std::vector<Vec3> anchors_;
    bool closed_ = false;
    std::vector<Vec3> controls_;  // four per segment
    std::vector<Vec3> samples_;
    std::vector<Sample> sampleParams_;
    std::vector<float> cumulative_;
};

}  // namespace platform::paths
