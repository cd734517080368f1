#pragma once
// Rig constraints: an aim (look at) or a two-bone reach bends the animated
// pose, by its weight from 0 (none) to 1 (fully). The Animator above them
// solves them every frame after it has posed its model. Bones are wired as
// references or named as nodes of the animated model ("Head"), since a
// model's bones only exist once it is built.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform::render {
class ModelInstance;
}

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
    // Bends the pose of `model`'s nodes; called by the Animator after posing.
    virtual void Solve(render::ModelInstance& /*model*/) {}

protected:
    // `ref`, or else the model's node named `bone` (then kept in `ref`).
    static Transform* Bone(Ref<Transform>& ref, const std::string& bone, const render::ModelInstance& model);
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
    std::string constrainedBone;  // or a node of the model by name
    std::vector<WeightedTransform> sourceObjects;
    Vec3 aimAxis{0, 0, 1};  // in the constrained object's space

    void Solve(render::ModelInstance& model) override;
};

// Bends root, mid and tip (shoulder, elbow, hand) so the tip reaches `target`.
class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;
    std::string rootBone, midBone, tipBone;  // or nodes of the model by name

    void Solve(render::ModelInstance& model) override;
};

// Turns `bone` so that its local `aimAxis` points at `target`, blended in by
// `weight` (0..1).
void SolveAim(Transform& bone, const Vec3& aimAxis, const Vec3& target, float weight);
// Bends root and mid so that tip reaches `target` (world space), the elbow
// towards `hint` when given (else the way it already bends). A target out of
// reach straightens the chain towards it, on the same side, never flipping.
void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vec3& target, const Vec3* hint,
                  float weight);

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
