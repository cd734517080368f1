// The part of the animator that moves bones: samples each layer's states at
// their times, cross-fades a transition under way, writes the pose into the
// model's node objects, then lets the rig constraints bend it.
#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/animation/RigConstraint.h"
#include "platform/render/ModelInstance.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform::animation {
namespace {

// Seconds into a clip for a state `normalizedTime` passes in, at the
// state's own duration: a looping state wraps each clip at its own length
// (idle and walk cycles need not be equally long), a one-shot holds its end.
float ClipTime(const AnimatorState& s, const AnimationClip& clip, float normalizedTime) {
    if (clip.length <= 0) return 0;
    const float seconds = std::max(0.0f, normalizedTime) * s.duration;
    return s.loop ? std::fmod(seconds, clip.length) : std::min(seconds, clip.length);
}

}  // namespace

render::ModelInstance* Animator::model() {
    // Searched again only when the tree changed: most animators move plain
    // objects and have no model, and a search each frame cost more than the
    // posing.
    if (!model_ && (!modelSearched_ || modelVersion_ != world().structureVersion())) {
        modelSearched_ = true;
        modelVersion_ = world().structureVersion();
        model_ = gameObject().GetComponentInChildren<render::ModelInstance>(true);
    }
    return model_.get();
}

const std::vector<bool>* Animator::LayerMask(std::size_t layer) {
    const AnimatorLayer& l = bound_->layers[layer];
    if (l.bones.empty()) return nullptr;
    const render::Model& m = *model_->model;
    if (masks_.size() != bound_->layers.size()) masks_.assign(bound_->layers.size(), {});
    std::vector<bool>& mask = masks_[layer];
    if (mask.size() == m.nodes.size()) return &mask;
    mask.assign(m.nodes.size(), false);
    // A node is in when it or one of its ancestors is named.
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        for (int n = static_cast<int>(i); n >= 0 && !mask[i]; n = m.nodes[n].parent)
            for (const std::string& b : l.bones) mask[i] = mask[i] || m.nodes[n].name == b;
    return &mask;
}

void Animator::SampleState(const AnimatorState& state, float time, Pose& out, const Pose* base) {
    if (base) out = *base;
    else out.Reset(rest_);
    const render::ModelInstance* instance = model_.get();
    if (!instance || state.motions.empty()) return;
    const render::Model& m = *instance->model;
    if (state.motions.size() == 1 || state.blendX < 0) {
        if (const AnimationClip* clip = m.FindClip(state.motions[0].clip))
            clip->Sample(ClipTime(state, *clip, time), out);
        return;
    }
    // Inverse squared distance from the parameters to each motion's point: a
    // motion exactly there plays alone, between points the near ones lead.
    // A clip named by several motions (walking forward, back and sideways)
    // is sampled once with their weights summed.
    const float x = values_[state.blendX].f, y = state.blendY >= 0 ? values_[state.blendY].f : 0.0f;
    weighted_.clear();
    for (const AnimatorMotion& motion : state.motions) {
        const float dx = motion.x - x, dy = motion.y - y, d2 = dx * dx + dy * dy;
        const float w = d2 < 1e-8f ? 1e8f : 1.0f / d2;
        const AnimationClip* clip = m.FindClip(motion.clip);
        if (!clip) continue;
        auto it = std::find_if(weighted_.begin(), weighted_.end(), [&](const auto& e) { return e.first == clip; });
        if (it == weighted_.end()) weighted_.emplace_back(clip, w);
        else it->second += w;
    }
    float total = 0;
    for (const auto& [clip, w] : weighted_) total += w;
    float sum = 0;
    bool first = true;
    for (const auto& [clip, w] : weighted_) {
        if (w < total * 1e-3f) continue;  // too far away to show
        if (first) {
            clip->Sample(ClipTime(state, *clip, time), out);
            sum = w;
            first = false;
            continue;
        }
        if (base) motionPose_ = *base;
        else motionPose_.Reset(rest_);
        clip->Sample(ClipTime(state, *clip, time), motionPose_);
        sum += w;
        BlendPoses(out, motionPose_, w / sum);
    }
}

void Animator::ApplyPose() {
    render::ModelInstance* instance = model();
    if (!instance || !instance->model || !instance->built()) return;
    const render::Model& m = *instance->model;
    if (rest_.size() != m.nodes.size()) {
        rest_ = m.RestPose();
        masks_.clear();
    }
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = bound_->layers[l];
        const LayerState& ls = layers_[l];
        // Layers above the first start from the pose below them, so a state
        // with no clip there changes nothing.
        const Pose* base = l == 0 ? nullptr : &pose_;
        SampleState(layer.states[ls.state], ls.time, layerPose_, base);
        if (ls.next >= 0) {
            SampleState(layer.states[ls.next], ls.nextTime, nextPose_, base);
            const float t = ls.blendDuration > 0 ? ls.blendElapsed / ls.blendDuration : 1.0f;
            BlendPoses(layerPose_, nextPose_, t);
        }
        if (l == 0) std::swap(pose_, layerPose_);
        else BlendPoses(pose_, layerPose_, layer.weight, LayerMask(l));
    }
    const std::size_t n = std::min(pose_.nodes.size(), instance->nodes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!pose_.touched[i]) continue;  // nodes no clip moves stay where code put them
        Transform* t = instance->nodes[i].get();
        if (!t) continue;
        t->SetLocalPosition(pose_.nodes[i].translation);
        t->SetLocalRotation(pose_.nodes[i].rotation);
        t->SetLocalScale(pose_.nodes[i].scale);
    }
    if (!rigsFound_ || rigsVersion_ != world().structureVersion()) {
        // Inactive ones too, so one switched on later needs no new search.
        rigs_.clear();
        for (RigConstraint* c : gameObject().GetComponentsInChildren<RigConstraint>(true)) rigs_.emplace_back(c);
        rigsFound_ = true;
        rigsVersion_ = world().structureVersion();
    }
    for (const Ref<RigConstraint>& ref : rigs_)
        if (RigConstraint* c = ref.get();
            c && !c->destroyPending() && c->gameObject().activeInHierarchy() && c->enabled())
            c->Solve(*instance);
}

}  // namespace platform::animation
