#pragma once
// Plays an animator controller: holds its parameter values and, per layer,
// the current state, its normalised time and any transition under way. Runs
// once a frame after Update (AnimationSystem). A transition that starts
// blends for its duration; the source state stays the current one until the
// blend ends, and only then does the target become current.
//
// Naming a parameter or state the controller lacks, or using a parameter as
// the wrong type, logs one error per animator and name and does nothing.
#include <array>
#include <cstdint>
#include <utility>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

namespace platform::render {
class ModelInstance;
}

namespace platform::animation {

class RigConstraint;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;          // "" when the layer does not exist
    std::string fullPath;      // "<layer>.<state>"
    float normalizedTime = 0;  // passes since the state began: 0.5 halfway through the first
    float length = 0;          // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == fullPath); }
};

class Animator : public Component {
public:
    AnimatorControllerPtr controller;  // scene files: "controller": "animations/page.json"
    float speed = 1;                   // multiplies every layer's time
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetFloat(std::string_view name, float value);
    // Eases the parameter towards `value` (critically damped, `dampTime`
    // seconds), one step of `deltaTime`; call every frame.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // The target of the transition under way; empty when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    int layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }
    // Jumps to a state at once (no transition).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);

    void OnEnable() override;
    void OnDisable() override;

    // Advances every layer by `deltaTime` seconds; called by AnimationSystem.
    // Then poses the model (the first ModelInstance on this object or below)
    // with the states' clips, cross-fading during transitions, and applies
    // the rig constraints under this object.
    void Evaluate(float deltaTime);

    // The model this animator poses, or null.
    render::ModelInstance* model();

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        float dampVelocity = 0;
    };
    struct LayerState {
        int state = 0;
        float time = 0;     // normalised
        bool fresh = true;  // just entered: events at time 0 still due
        int next = -1;
        float nextTime = 0;
        bool nextFresh = true;
        float blendElapsed = 0;
        float blendDuration = 0;
    };

    // Brings the runtime in line with `controller` (new or changed controller).
    bool Ready();
    Value* Param(std::string_view name, AnimatorParameterType type, const char* use);
    void ReportOnce(const std::string& key, const std::string& message);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Advance(const AnimatorLayer& layer, int state, float& time, bool& fresh, float dt);
    void Enter(LayerState& ls, int state, float time);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void ApplyPose();
    // `base`: the pose a layer above the first starts from (else the rest pose).
    void SampleState(const AnimatorState& state, float time, Pose& out, const Pose* base);
    const std::vector<bool>* LayerMask(std::size_t layer);

    AnimatorControllerPtr bound_;  // the controller the runtime was built for
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::set<std::string> reported_;
    std::vector<const AnimationEvent*> pendingEvents_;
    Ref<render::ModelInstance> model_;
    bool modelSearched_ = false;
    std::uint64_t modelVersion_ = 0;  // the tree's version at the last search
    std::vector<Ref<RigConstraint>> rigs_;  // under this object, active or not
    bool rigsFound_ = false;
    std::uint64_t rigsVersion_ = 0;
    std::vector<NodePose> rest_;
    Pose pose_, layerPose_, nextPose_, motionPose_;
    std::vector<std::vector<bool>> masks_;  // by layer, for the bound model
    std::vector<std::pair<const AnimationClip*, float>> weighted_;  // a blend's clips
};

}  // namespace platform::animation

template <>
struct platform::data::EnumNames<platform::animation::AnimatorUpdateMode> {
    static constexpr std::array<const char*, 2> names{"Normal", "UnscaledTime"};
};
