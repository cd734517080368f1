#include "platform/paths/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace platform::paths {
namespace {

// Sample spacing along the curve: fine enough that the polyline's length is
// the curve's to well under a millimetre per metre on gentle bends.
constexpr float kSpacing = 0.02f;
constexpr int kMinSteps = 8;
constexpr int kMaxSteps = 4000;

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

}  // namespace

BezierPath::BezierPath(std::vector<Vec3> points, bool closed) : closed_(closed) {
    for (const Vec3& p : points) {
        if (!math::IsFinite(p)) continue;
        if (anchors_.empty() || glm::distance(anchors_.back(), p) > 1e-6f) anchors_.push_back(p);
    }
    if (closed_ && anchors_.size() > 2 && glm::distance(anchors_.front(), anchors_.back()) <= 1e-6f)
        anchors_.pop_back();
    const int n = static_cast<int>(anchors_.size());
    if (n < 2) return;
    if (n == 2) closed_ = false;  // a closed path of two points would fold onto itself

    // Handle direction at each point: the mean of the directions in and out,
    // so the curve passes straight through; handle length a third of the
    // neighbouring gap, so uneven spacing does not overshoot.
    auto at = [&](int i) { return anchors_[((i % n) + n) % n]; };
    std::vector<Vec3> tangent(n);
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed_, last = i == n - 1 && !closed_;
        const Vec3 out = SafeNormalize(at(i + 1) - at(i), Vec3(0));
        const Vec3 in = SafeNormalize(at(i) - at(i - 1), Vec3(0));
        if (first)
            tangent[i] = out;
        else if (last)
            tangent[i] = in;
        else
            tangent[i] = SafeNormalize(in + out, out);
    }
    const int segments = closed_ ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const Vec3 a = at(s), b = at(s + 1);
        const float gap = glm::distance(a, b);
        controls_.insert(controls_.end(),
                         {a, a + tangent[s] * (gap / 3), b - tangent[(s + 1) % n] * (gap / 3), b});
    }

    samples_.push_back(anchors_[0]);
    sampleParams_.push_back({0, 0});
    cumulative_.push_back(0);
    for (int s = 0; s < segments; ++s) {
        const Vec3* c = &controls_[4 * s];
        // The control net bounds the curve's length from above.
        const float net =
            glm::distance(c[0], c[1]) + glm::distance(c[1], c[2]) + glm::distance(c[2], c[3]);
        const int steps =
            std::clamp(static_cast<int>(std::ceil(net / kSpacing)), kMinSteps, kMaxSteps);
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            const Vec3 p = Evaluate(s, t);
            cumulative_.push_back(cumulative_.back() + glm::distance(samples_.back(), p));
            samples_.push_back(p);
            sampleParams_.push_back({s, t});
        }
    }
}

Vec3 BezierPath::Evaluate(int segment, float t) const {
    const Vec3* c = &controls_[4 * segment];
    const float u = 1 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

Vec3 BezierPath::Derivative(int segment, float t) const {
    const Vec3* c = &controls_[4 * segment];
    const float u = 1 - t;
    return 3 * u * u * (c[1] - c[0]) + 6 * u * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

float BezierPath::MapDistance(float d, EndOfPathInstruction end) const {
    const float len = length();
    if (len <= 0 || std::isnan(d)) return 0;
    if (std::isinf(d)) return d > 0 && end != EndOfPathInstruction::Loop ? len : 0;
    switch (end) {
        case EndOfPathInstruction::Loop:
            return math::Repeat(d, len);
        case EndOfPathInstruction::Reverse: {
            const float m = math::Repeat(d, 2 * len);
            return m <= len ? m : 2 * len - m;
        }
        case EndOfPathInstruction::Stop:
            break;
    }
    return std::clamp(d, 0.0f, len);
}

std::size_t BezierPath::Locate(float d, float& fraction) const {
    // First sample at or beyond d; the interval ends there.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    std::size_t i = static_cast<std::size_t>(it - cumulative_.begin());
    i = std::clamp<std::size_t>(i, 1, cumulative_.size() - 1);
    const float span = cumulative_[i] - cumulative_[i - 1];
    fraction = span > 0 ? std::clamp((d - cumulative_[i - 1]) / span, 0.0f, 1.0f) : 0;
    return i - 1;
}

Vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (!valid()) return anchors_.empty() ? Vec3(0) : anchors_[0];
    float f = 0;
    const std::size_t i = Locate(MapDistance(distance, end), f);
    return glm::mix(samples_[i], samples_[i + 1], f);
}

Vec3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (!valid()) return math::kForward;
    float f = 0;
    const std::size_t i = Locate(MapDistance(distance, end), f);
    const Sample a = sampleParams_[i], b = sampleParams_[i + 1];
    // Both ends of an interval lie on one segment, except where a segment
    // starts (its t is 0 at a, then 1 at the end of the previous one).
    const int segment = b.segment;
    const float ta = a.segment == segment ? a.t : 0;
    const Vec3 chord = samples_[i + 1] - samples_[i];
    return SafeNormalize(Derivative(segment, ta + (b.t - ta) * f),
                         SafeNormalize(chord, math::kForward));
}

Quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction end,
                                       const Vec3& up) const {
    if (!valid()) return Quat(1, 0, 0, 0);
    return math::LookRotation(GetDirectionAtDistance(distance, end), up);
}

float BezierPath::GetClosestDistanceAlongPath(const Vec3& point) const {
    if (!valid()) return 0;
    float best = INFINITY, bestD = 0;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vec3 ab = samples_[i + 1] - samples_[i];
        const float len2 = glm::dot(ab, ab);
        const float t =
            len2 > 0 ? std::clamp(glm::dot(point - samples_[i], ab) / len2, 0.0f, 1.0f) : 0;
        const float dist = glm::distance(point, samples_[i] + ab * t);
        if (dist < best) {
            best = dist;
            bestD = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return bestD;
}

}  // namespace platform::paths
