#pragma once
// Keyframed clips and the poses they produce. A clip moves nodes (bones) of a
// model by index: each channel keys one node's translation, rotation or scale
// with linear, step or cubic-spline interpolation. A pose is the local
// translation, rotation and scale of every node; poses blend by weight.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform::animation {

struct NodePose {
    Vec3 translation{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// One entry per node of the model; `touched` marks the nodes some clip keyed,
// so nodes no clip moves keep their own placement.
struct Pose {
    std::vector<NodePose> nodes;
    std::vector<bool> touched;

    void Reset(const std::vector<NodePose>& rest);
};

enum class Interpolation { Linear, Step, CubicSpline };
enum class ChannelPath { Translation, Rotation, Scale };

struct AnimationChannel {
    int node = -1;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // seconds, ascending
    // One value per key (xyz, or a quaternion as xyzw); cubic splines hold
    // three per key: in-tangent, value, out-tangent.
    std::vector<Vec4> values;

    // The channel's value at `time`, clamped to its first and last keys.
    Vec4 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds: the last key of any channel
    std::vector<AnimationChannel> channels;

    // Writes every channel's value at `time` into `pose`.
    void Sample(float time, Pose& pose) const;
};

// Blends `from` towards `to` by `t` (0: from, 1: to); rotations by slerp
// along the shorter arc. Both must have been Reset from the same rest pose.
// With `mask`, only the nodes it marks blend.
void BlendPoses(Pose& from, const Pose& to, float t, const std::vector<bool>* mask = nullptr);

Quat ToQuat(const Vec4& xyzw);

}  // namespace platform::animation
