#pragma once
// An animator state machine read from a data file (format in docs/animation.md):
// parameters, and layers of named states joined by transitions with
// conditions, exit times and durations. Immutable once read; animators share it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"

namespace platform::animation {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, Trigger };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

// A call by method name on the animator's object when the state's time passes `time`.
struct AnimationEvent {
    float time = 0;  // normalised: 0 the state's start, 1 its end
    std::string function;
    data::Json argument;  // null: no argument
};

// A clip of the animated model and, in a blend state, the point of the blend
// parameters at which it plays alone.
struct AnimatorMotion {
    std::string clip;
    float x = 0, y = 0;
};

struct AnimatorState {
    std::string name;
    float duration = 1;  // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;
    // A blend state's float parameters (y may be absent: a 1-D blend); its
    // motions blend by how near each one's point lies to the parameters.
    int blendX = -1, blendY = -1;
    // What the state plays on the animator's model: none (the pose is left
    // alone), one clip, or a blend of several.
    std::vector<AnimatorMotion> motions;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // seconds
    float offset = 0;                  // normalised start time in the target state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    // The model nodes a layer above the first one poses, each with all below
    // it ("Shoulder.R": the whole right arm); empty: every node.
    std::vector<std::string> bones;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in priority order; any-state ones first

    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    std::string path;  // as named in scene files (relative to the assets folder)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;

    // Reads a controller. Null, and `error` set to "file: where: what", when
    // the data is broken or names a state or parameter that does not exist.
    static std::shared_ptr<AnimatorController> Parse(const data::Json& json,
                                                     const std::string& file, std::string& error);
    static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& file,
                                                    std::string& error);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform::animation

namespace platform::data {

// A controller field in a scene file is the controller file's path relative to
// the assets folder ("animations/page.json"). Each file is read once per World.
template <>
struct FieldCodec<animation::AnimatorControllerPtr> {
    static void Read(const Json& j, animation::AnimatorControllerPtr& v, ReadContext& ctx);
    static Json Write(const animation::AnimatorControllerPtr& v);
    static void Remap(animation::AnimatorControllerPtr&, const RefRemap&) {}
};

}  // namespace platform::data
