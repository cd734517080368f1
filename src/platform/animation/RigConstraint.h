#pragma once
// Rig constraints as data: how much an aim (look at) or a two-bone reach
// constraint bends the animated pose, 0 none to 1 fully. The engine draws no
// skeletons, so nothing here moves bones; the weights are what game code and
// a renderer read.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform::animation {

// A weight that stays in 0..1: assigning clamps, and a NaN becomes 0.
class Weight01 {
public:
    Weight01(float v = 1) { *this = v; }
    Weight01& operator=(float v) {
        value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        return *this;
    }
    operator float() const { return value_; }

private:
    float value_ = 1;
};

class RigConstraint : public Component {
public:
    Weight01 weight{1};

    // This constraint's weight times that of the Rig it sits under (if any).
    float EffectiveWeight() const;
};

struct WeightedTransform {
    Ref<Transform> transform;
    Weight01 weight{1};

    static void Reflect(data::StructFields<WeightedTransform>& s) {
        s.Field("transform", &WeightedTransform::transform);
        s.Field("weight", &WeightedTransform::weight);
    }
};

// Turns `constrainedObject` (a head) towards its weighted sources.
class MultiAimConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    Vec3 aimAxis{0, 0, 1};  // in the constrained object's space
};

// Bends root, mid and tip (shoulder, elbow, hand) so the tip reaches `target`.
class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;
};

}  // namespace platform::animation

namespace platform::data {

template <>
struct FieldCodec<animation::Weight01> {
    static void Read(const Json& j, animation::Weight01& v, ReadContext&) {
        if (!j.is_number())
            throw ReadError(std::string("expected a weight (0 to 1), got ") + JsonKind(j));
        v = j.get<float>();  // clamped into 0..1
    }
    static Json Write(const animation::Weight01& v) { return static_cast<float>(v); }
    static void Remap(animation::Weight01&, const RefRemap&) {}
};

}  // namespace platform::data
