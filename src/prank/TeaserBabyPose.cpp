#include "prank/TeaserBabyPose.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(TeaserBabyPose) {
    t.Field("pivot", &TeaserBabyPose::pivot);
    t.Field("head", &TeaserBabyPose::head);
    t.Field("armLeft", &TeaserBabyPose::armLeft);
    t.Field("armRight", &TeaserBabyPose::armRight);
    t.Field("look", &TeaserBabyPose::look);
}

namespace {

constexpr float kTau = 6.2831853f;

// 1 at the start of a reaction, easing out to 0 at its end.
float Fade(float t) {
    const float u = std::clamp(1.0f - t, 0.0f, 1.0f);
    return u * u;
}

}  // namespace

TeaserBabyPose::Rest TeaserBabyPose::Keep(const platform::Ref<platform::Transform>& t) {
    Rest r;
    if (const platform::Transform* p = t.get()) {
        r.position = p->localPosition();
        r.rotation = p->localRotation();
    }
    return r;
}

void TeaserBabyPose::Start() {
    pivotRest_ = Keep(pivot);
    headRest_ = Keep(head);
    armLeftRest_ = Keep(armLeft);
    armRightRest_ = Keep(armRight);
}

TeaserBabyPose::Pose TeaserBabyPose::Evaluate(const std::string& state, float t, float seconds) {
    Pose p;
    t = std::clamp(t, 0.0f, 1.0f);
    if (state == "hit") {
        // Knocked back at once, then rocking forward again.
        const float k = Fade(t);
        p.tilt = {-28 * k * std::cos(t * kTau * 1.5f), 0, 0};
        p.lift = {0, 0, -0.08f * k};
        p.armLeftRaise = 70 * k;
        p.armRightRaise = 70 * k;
        p.headTurn = {-20 * k, 0, 0};
    } else if (state == "scared") {
        // Two jumps with the arms straight up, the head shaking "no".
        const float hop = std::abs(std::sin(t * kTau));
        p.lift = {0, 0.18f * hop, 0};
        const float up = t < 0.85f ? 1.0f : (1 - t) / 0.15f;
        p.armLeftRaise = 165 * up;
        p.armRightRaise = 165 * up;
        p.headTurn = {0, 30 * std::sin(t * kTau * 6) * up, 0};
        p.tilt = {10 * up, 0, 0};
    } else if (state == "dancing") {
        // Two beats a second: sway, bounce, and wave the arms in turn.
        const float beat = seconds * kTau;
        const float settle = t < 0.92f ? 1.0f : (1 - t) / 0.08f;
        p.tilt = {0, 0, 18 * std::sin(beat) * settle};
        p.lift = {0.05f * std::sin(beat) * settle, 0.06f * std::abs(std::sin(beat * 2)) * settle, 0};
        p.armLeftRaise = (100 + 60 * std::sin(beat * 2)) * settle;
        p.armRightRaise = (100 - 60 * std::sin(beat * 2)) * settle;
        p.headTurn = {0, 0, -12 * std::sin(beat) * settle};
    } else {
        // At rest: a slow breath.
        p.lift = {0, 0.01f * std::sin(seconds * kTau * 0.5f), 0};
    }
    return p;
}

void TeaserBabyPose::LateUpdate() {
    auto* animator = GetComponent<platform::animation::Animator>();
    if (!animator) return;
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    const float seconds = info.normalizedTime * info.length;
    const Pose p = Evaluate(info.name, info.loop ? std::fmod(info.normalizedTime, 1.0f)
                                                 : info.normalizedTime,
                            seconds);
    using platform::math::FromEuler;
    if (platform::Transform* t = pivot.get()) {
        t->SetLocalPosition(pivotRest_.position + p.lift);
        t->SetLocalRotation(pivotRest_.rotation * FromEuler(p.tilt));
    }
    // Left arm raises about -z, the right about +z, so both go outwards and up.
    if (platform::Transform* t = armLeft.get())
        t->SetLocalRotation(armLeftRest_.rotation * FromEuler({0, 0, -p.armLeftRaise}));
    if (platform::Transform* t = armRight.get())
        t->SetLocalRotation(armRightRest_.rotation * FromEuler({0, 0, p.armRightRaise}));
    if (platform::Transform* t = head.get()) {
        platform::Quat rotation = headRest_.rotation * FromEuler(p.headTurn);
        // The look rig: turn the head (about the vertical only) towards its source.
        const auto* aim = look.get();
        const float w = aim ? aim->EffectiveWeight() : 0;
        if (w > 0 && !aim->sourceObjects.empty() && aim->sourceObjects[0].transform) {
            const platform::Transform* parent = t->parent();
            platform::Vec3 to = aim->sourceObjects[0].transform->position() - t->position();
            if (parent) to = parent->InverseTransformDirection(to);
            to.y = 0;
            if (glm::length(to) > 1e-4f) {
                // The turn that brings the aim axis round to the source.
                float yaw = (std::atan2(to.x, to.z) - std::atan2(aim->aimAxis.x, aim->aimAxis.z)) *
                            57.29578f;
                yaw = std::remainder(yaw, 360.0f);
                const platform::Quat facing = FromEuler({0, std::clamp(yaw, -60.0f, 60.0f), 0});
                rotation = glm::slerp(rotation, facing * rotation, w);
            }
        }
        t->SetLocalRotation(rotation);
    }
}
