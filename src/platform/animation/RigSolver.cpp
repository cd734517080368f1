// The rig constraints' solvers, in world space.
#include <glm/gtx/quaternion.hpp>

#include "platform/animation/Rig.h"
#include "platform/animation/RigConstraint.h"
#include "platform/render/ModelInstance.h"

namespace platform::animation {
namespace {

// The rotation taking direction `from` to direction `to`.
Quat FromTo(const Vec3& from, const Vec3& to) {
    const float a = glm::length(from), b = glm::length(to);
    // glm::rotation needs unit vectors, hence the divisions below; a vector of almost no length
    // has no direction and gives the identity (w comes first).
    if (a < 1e-8f || b < 1e-8f) return Quat(1, 0, 0, 0);
    return glm::rotation(from / a, to / b);
}

// Any unit vector at right angles to `v`.
Vec3 Perpendicular(const Vec3& v) {
    // `v` must have unit length for the 0.9 test to mean "nearly vertical". Such a `v` is crossed
    // with the right vector instead, because the cross product of parallel vectors is zero and
    // cannot be normalised.
    const Vec3 other = std::abs(v.y) < 0.9f ? math::kUp : math::kRight;
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

Transform* RigConstraint::Bone(Ref<Transform>& ref, const std::string& bone, const render::ModelInstance& model) {
    // A wired reference wins over the name. A node found by name is kept, so the search is not
    // repeated while the reference holds.
    if (!ref && !bone.empty()) ref = model.FindNode(bone);
    return ref.get();
}

void SolveAim(Transform& bone, const Vec3& aimAxis, const Vec3& target, float weight) {
    if (weight <= 0 || glm::length(aimAxis) < 1e-8f) return;
    const Quat current = bone.rotation();
    const Vec3 aim = current * glm::normalize(aimAxis);
    const Vec3 want = target - bone.position();
    if (glm::length(want) < 1e-6f) return;
    // Both directions are in world space, so the turn is multiplied on the left of the current
    // rotation.
    const Quat turned = FromTo(aim, want) * current;
    bone.SetRotation(glm::normalize(glm::slerp(current, turned, std::min(weight, 1.0f))));
}

void SolveTwoBone(Transform& root, Transform& mid, Transform& tip, const Vec3& target, const Vec3* hint,
                  float weight) {
    if (weight <= 0) return;
    const Quat rootBefore = root.localRotation(), midBefore = mid.localRotation();
    const Vec3 a = root.position(), b = mid.position(), c = tip.position();
    const float l1 = glm::length(b - a), l2 = glm::length(c - b);
    if (l1 < 1e-6f || l2 < 1e-6f) return;
    Vec3 toTarget = target - a;
    float d = glm::length(toTarget);
    if (d < 1e-6f) return;
    const Vec3 u = toTarget / d;
    // Just short of straight, so the bend side stays defined and the elbow
    // never snaps to the other side when the target runs away.
    d = std::clamp(d, std::abs(l1 - l2) + 1e-4f, (l1 + l2) * 0.9999f);
    Vec3 bend = (hint ? *hint : b) - a;
    // Drop the part along `u`; what is left points sideways, to the side the elbow should take.
    bend -= u * glm::dot(bend, u);
    if (glm::length(bend) < 1e-6f) {
        // No side given and the arm is straight: keep the way the chain bent.
        bend = (b - a) - u * glm::dot(b - a, u);
        if (glm::length(bend) < 1e-6f) bend = Perpendicular(u);
    }
    bend = glm::normalize(bend);
    // Law of cosines for the angle at the root: bones of length 1 and 1 with d = 1 give cosA 0.5,
    // so the elbow lies 0.5 along `u` and about 0.87 along `bend`. The clamp absorbs rounding.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vec3 elbow = a + l1 * (cosA * u + sinA * bend);
    const Vec3 hand = a + u * d;
    root.SetRotation(FromTo(b - a, elbow - a) * root.rotation());
    // Turning the root has moved the joints below it, so both positions are read again before the
    // mid is turned towards the hand point.
    const Vec3 b2 = mid.position(), c2 = tip.position();
    mid.SetRotation(FromTo(c2 - b2, hand - b2) * mid.rotation());
    // Blend from the local rotations saved before either joint turned; in local space the root's
    // change does not leak into the mid's blend.
    if (weight < 1) {
        root.SetLocalRotation(glm::normalize(glm::slerp(rootBefore, root.localRotation(), weight)));
        mid.SetLocalRotation(glm::normalize(glm::slerp(midBefore, mid.localRotation(), weight)));
    }
}

void MultiAimConstraint::Solve(render::ModelInstance& model) {
    Transform* bone = Bone(constrainedObject, constrainedBone, model);
    const float w = EffectiveWeight();
    if (!bone || w <= 0) return;
    Vec3 sum(0);
    float total = 0;
    for (const WeightedTransform& s : sourceObjects) {
        const Transform* t = s.transform.get();
        if (!t || s.weight <= 0) continue;
        sum += t->position() * static_cast<float>(s.weight);
        total += s.weight;
    }
    if (total <= 0) return;
    // The aim point is the weighted mean of the sources: x = 0 at weight 1 and x = 4 at weight 0.5
    // give 2 / 1.5, about 1.33.
    SolveAim(*bone, aimAxis, sum / total, w);
}

void TwoBoneIKConstraint::Solve(render::ModelInstance& model) {
    Transform* r = Bone(root, rootBone, model);
    Transform* m = Bone(mid, midBone, model);
    Transform* t = Bone(tip, tipBone, model);
    const Transform* goal = target.get();
    const float w = EffectiveWeight();
    if (!r || !m || !t || !goal || w <= 0) return;
    // A local copy, so that its address can be passed as the optional hint; null means none.
    const Vec3 h = hint ? hint->position() : Vec3(0);
    SolveTwoBone(*r, *m, *t, goal->position(), hint ? &h : nullptr, w);
}

}  // namespace platform::animation
