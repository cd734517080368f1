/*
 * Turns keyframes into poses and mixes poses. A pose is first Reset to the rest placement, a clip
 * then overwrites the properties its channels key and marks those nodes as touched, and BlendPoses
 * folds a second pose into the first.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {

// Channels store xyzw while the constructor takes w first. The result is unit length, and a value
// too short to normalize becomes the identity rotation.
Quat ToQuat(const Vec4& v) {
    Quat q(v.w, v.x, v.y, v.z);
    const float len = glm::length(q);
    return len > 1e-8f ? q / len : Quat(1, 0, 0, 0);
}

namespace {

Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// Slerp that takes the shorter arc, as keyed rotations expect.
Quat Slerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation, so flipping one sign changes only the
    // way round.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

void Pose::Reset(const std::vector<NodePose>& rest) {
    nodes = rest;
    touched.assign(rest.size(), false);
}

Vec4 AnimationChannel::Sample(float time) const {
    const bool cubic = interpolation == Interpolation::CubicSpline;
    const std::size_t stride = cubic ? 3 : 1, offset = cubic ? 1 : 0;
    const std::size_t keys = times.size();
    // With no keys or too few values the result is neutral: scale 1, or (0, 0, 0, 1), which reads
    // as no translation or as the identity rotation.
    if (keys == 0 || values.size() < keys * stride) return path == ChannelPath::Scale ? Vec4(1) : Vec4(0, 0, 0, 1);
    auto value = [&](std::size_t k) { return values[k * stride + offset]; };
    if (keys == 1 || !(time > times.front())) return value(0);
    if (time >= times.back()) return value(keys - 1);
    // The last key at or before the time. With keys at 0, 1 and 3 and time 2, upper_bound gives
    // index 2, so k is 1, dt is 2 and t is 0.5. The clamps above ensure that k + 1 exists.
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float dt = times[k + 1] - times[k];
    const float t = dt > 0 ? (time - times[k]) / dt : 0;
    switch (interpolation) {
        case Interpolation::Step:
            return value(k);
        case Interpolation::Linear:
            if (path == ChannelPath::Rotation) return FromQuat(Slerp(ToQuat(value(k)), ToQuat(value(k + 1)), t));
            return glm::mix(value(k), value(k + 1), t);
        case Interpolation::CubicSpline: {
            // Hermite between the keys, tangents scaled by the key spacing.
            const Vec4 p0 = value(k), m0 = values[k * 3 + 2] * dt;
            const Vec4 p1 = value(k + 1), m1 = values[(k + 1) * 3] * dt;
            const float t2 = t * t, t3 = t2 * t;
            const Vec4 v = (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 +
                           (t3 - t2) * m1;
            // Splining the four components separately does not keep unit length, so a rotation is
            // normalized again.
            return path == ChannelPath::Rotation ? FromQuat(ToQuat(v)) : v;
        }
    }
    return value(k);
}

void AnimationClip::Sample(float time, Pose& pose) const {
    for (const AnimationChannel& c : channels) {
        // A channel for a node this model lacks is skipped rather than written out of bounds.
        if (c.node < 0 || c.node >= static_cast<int>(pose.nodes.size())) continue;
        const Vec4 v = c.Sample(time);
        NodePose& n = pose.nodes[c.node];
        switch (c.path) {
            case ChannelPath::Translation:
                n.translation = Vec3(v);
                break;
            case ChannelPath::Rotation:
                n.rotation = ToQuat(v);
                break;
            case ChannelPath::Scale:
                n.scale = Vec3(v);
                break;
        }
        pose.touched[c.node] = true;
    }
}

void BlendPoses(Pose& from, const Pose& to, float t, const std::vector<bool>* mask) {
    t = std::clamp(t, 0.0f, 1.0f);
    const std::size_t n = std::min(from.nodes.size(), to.nodes.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Both poses start from the rest pose, so an untouched node blends
        // with its rest placement.
        if (!to.touched[i] && !from.touched[i]) continue;
        // A mask shorter than the node list leaves the nodes beyond its end unblended.
        if (mask && (i >= mask->size() || !(*mask)[i])) continue;
        NodePose& a = from.nodes[i];
        const NodePose& b = to.nodes[i];
        from.touched[i] = true;
        a.translation = glm::mix(a.translation, b.translation, t);
        a.rotation = Slerp(a.rotation, b.rotation, t);
        a.scale = glm::mix(a.scale, b.scale, t);
    }
}

}  // namespace platform::animation
