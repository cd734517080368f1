/*
 * Plays a controller's state machine. Setters store parameter values; once a frame Evaluate
 * advances each layer's state, tests its transitions against those values, applies the pose and
 * then calls the methods named by the animation events passed on the way. Ready binds the
 * controller on first use and again when it is swapped, which resets parameters and layers, so the
 * other methods go through it before touching that state. State time counts passes, not seconds,
 * and is not wrapped.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"

namespace platform::animation {
namespace {

// Float accumulation must not leave a transition one frame short.
constexpr float kTimeSlack = 1e-5f;

// Does the point `at` (repeated every pass when `loop`) lie in (before, after]
// — or [before, after] for a state just entered? Both ends carry the same
// slack as the exit-time test, so an event at a state's end fires in the
// frame the state is left, and only once.
bool Crossed(float at, float before, float after, bool fresh, bool loop) {
    // Example: an event at 1 with a step from 0.98 to 1.0 fires, because the upper end reaches
    // 1.00001. The next step starts at 1.0 with its lower end at 1.00001, so the event is not met
    // again.
    if (after < before) return false;
    const float low = fresh ? before : before + kTimeSlack, high = after + kTimeSlack;
    auto inside = [&](float p) { return (fresh ? p >= low : p > low) && p <= high; };
    // A point at 1 or beyond is not repeated even in a looping state; it is met once, when the
    // running time gets there.
    if (!loop || at >= 1) return inside(at);
    // The first pass point n + at that is not behind us.
    float n = std::max(0.0f, std::ceil(low - at));
    // For a point at 0.25 and a step from 1.9 to 2.3, n is 2 and 2.25 is inside. The extra pass is
    // for a point exactly on the excluded lower end. The result is a yes or no, so a step spanning
    // several passes still reports one crossing.
    if (!inside(n + at) && n + at <= low) n += 1;
    return inside(n + at);
}

// Booleans and integers are tried before floats to keep their type, and an integer NumberAs<int>
// does not accept is tried as a float. Anything else gives monostate, which Evaluate turns into a
// call without arguments.
data::ArgValue ToArg(const data::Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer())
        if (auto n = data::NumberAs<int>(j)) return *n;
    if (auto n = data::NumberAs<float>(j)) return *n;
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

}  // namespace

NL_REGISTER_COMPONENT(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("SetBool", &Animator::SetBool);
    // SetFloat has two overloads, so the cast picks the undamped one for calls by name.
    t.Method("SetFloat",
             static_cast<void (Animator::*)(std::string_view, float)>(&Animator::SetFloat));
    t.Method("SetInteger", &Animator::SetInteger);
    t.Method("Play", &Animator::Play);
}

void Animator::OnEnable() {
    world().Facility<AnimationSystem>().AddAnimator(*this);
}

void Animator::OnDisable() {
    if (auto* s = world().GetSubsystem<AnimationSystem>()) s->RemoveAnimator(*this);
}

void Animator::ReportOnce(const std::string& key, const std::string& message) {
    // The insert fails for a key already present, so a fault that recurs every frame is logged
    // once.
    if (!reported_.insert(key).second) return;
    log::Error("Animator on '{}'{}: {}", gameObject().name,
               controller ? " (" + controller->path + ")" : std::string(), message);
}

bool Animator::Ready() {
    if (!controller) {
        ReportOnce("no controller", "it has no controller");
        return false;
    }
    // Binding happens inside the first call that needs it, so a parameter set before the first
    // Evaluate is kept. A different controller discards all values and restarts every layer in its
    // default state.
    if (bound_ == controller) return true;
    bound_ = controller;
    values_.assign(controller->parameters.size(), Value{});
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        values_[i].f = p.defaultFloat;
        values_[i].i = p.defaultInt;
        values_[i].b = p.defaultBool;
    }
    layers_.assign(controller->layers.size(), LayerState{});
    for (std::size_t l = 0; l < layers_.size(); ++l)
        Enter(layers_[l], controller->layers[l].defaultState, 0);
    return true;
}

// Looks up a parameter for the getters and setters. An unknown name or a wrong type is reported
// and gives null, which makes a setter do nothing and a getter return false or 0.
Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type,
                                 const char* use) {
    if (!Ready()) return nullptr;
    const int i = controller->FindParameter(name);
    if (i < 0) {
        ReportOnce("param " + std::string(name),
                   fmt::format("no parameter named '{}' ({})", name, use));
        return nullptr;
    }
    const AnimatorParameterType actual = controller->parameters[i].type;
    if (actual != type) {
        ReportOnce("type " + std::string(name),
                   fmt::format("parameter '{}' is a {}, not a {} ({})", name, ToString(actual),
                               ToString(type), use));
        return nullptr;
    }
    return &values_[i];
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// A trigger is stored in the same flag as a bool and stays set until a transition uses it or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) {
    Value* v = Param(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    Value* v = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (!v) return;
    if (!std::isfinite(value)) {
        ReportOnce("nan " + std::string(name),
                   fmt::format("SetFloat('{}') with {}; the value is kept", name, value));
        return;
    }
    v->f = value;
    // Dropping the velocity makes a later damped call start from rest instead of carrying on an
    // old movement.
    v->dampVelocity = 0;
}

// Moves the value part of the way towards the target. The velocity is remembered between calls, so
// the approach is smooth only if this is called repeatedly, with the time since the last call as
// deltaTime.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Value* v = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (!v) return;
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        ReportOnce("nan " + std::string(name),
                   fmt::format("SetFloat('{}') with {} (damp {}, step {}); the value is kept", name,
                               value, dampTime, deltaTime));
        return;
    }
    if (dampTime <= 0) {
        v->f = value;
        v->dampVelocity = 0;
        return;
    }
    v->f = math::SmoothDamp(v->f, value, v->dampVelocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) {
    Value* v = Param(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) {
    Value* v = Param(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

// Reads bound_ and indexes without checks, so callers first pass Ready and validate the layer.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    const AnimatorLayer& l = bound_->layers[layer];
    const AnimatorState& s = l.states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.fullPath = l.name + "." + s.name;
    // Whole passes are included: 2.25 means a quarter of the way through the third pass.
    info.normalizedTime = time;
    info.length = s.duration;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!Ready()) return {};
    if (layer < 0 || layer >= layerCount()) {
        ReportOnce("layer " + std::to_string(layer),
                   fmt::format("no layer {} (it has {})", layer, layerCount()));
        return {};
    }
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!Ready()) return {};
    if (layer < 0 || layer >= layerCount()) {
        ReportOnce("layer " + std::to_string(layer),
                   fmt::format("no layer {} (it has {})", layer, layerCount()));
        return {};
    }
    const LayerState& ls = layers_[layer];
    // Outside a transition there is no next state, and an empty info is returned.
    return ls.next < 0 ? AnimatorStateInfo{} : Info(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) {
    return Ready() && layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ready()) return;
    if (layer < 0 || layer >= layerCount()) {
        ReportOnce("layer " + std::to_string(layer),
                   fmt::format("no layer {} (it has {})", layer, layerCount()));
        return;
    }
    const int s = controller->layers[layer].FindState(stateName);
    if (s < 0) {
        ReportOnce("state " + std::string(stateName),
                   fmt::format("no state named '{}' on layer '{}'", stateName,
                               controller->layers[layer].name));
        return;
    }
    // Takes effect at once, dropping any blend in progress, and restarts the state even if it is
    // already playing. A negative or non-finite start time becomes 0.
    Enter(layers_[layer], s, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f);
}

void Animator::Enter(LayerState& ls, int state, float time) {
    ls.state = state;
    ls.time = time;
    // Marks the start point as not yet passed, so an event exactly at the entry time fires on the
    // next Advance.
    ls.fresh = true;
    ls.next = -1;
    ls.blendElapsed = ls.blendDuration = 0;
}

// Every condition must hold, and a transition without conditions always passes. Triggers are only
// read here; Evaluate clears them once the transition is really taken.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = bound_->parameters[c.parameter].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::True:
                ok = v.b;
                break;
            case ConditionMode::False:
                ok = !v.b;
                break;
            case ConditionMode::Trigger:
                ok = v.b;
                break;
            case ConditionMode::Greater:
                ok = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case ConditionMode::Less:
                ok = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold is a float and is cut to a whole number, so 2.0 compares as 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(const AnimatorLayer& layer, int state, float& time, bool& fresh, float dt) {
    const AnimatorState& s = layer.states[state];
    const float before = time;
    // Converts seconds to passes: 0.5 s at state speed 2 in a state lasting 4 s adds 0.25.
    time += dt * s.speed / s.duration;
    for (const AnimationEvent& e : s.events)
        if (Crossed(e.time, before, time, fresh, s.loop)) pendingEvents_.push_back(&e);
    fresh = false;
}

void Animator::Evaluate(float deltaTime) {
    if (!(deltaTime > 0) || !Ready()) return;  // paused: nothing moves, nothing fires
    // A negative or non-finite speed counts as 0: the states stand still, but transitions are
    // still tested.
    const float dt = deltaTime * std::max(0.0f, std::isfinite(speed) ? speed : 0.0f);
    // pendingEvents_ holds bare pointers into this controller's states, so it must outlive the
    // calls at the end.
    const AnimatorControllerPtr c = bound_;  // events below may swap the controller
    pendingEvents_.clear();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = c->layers[l];
        LayerState& ls = layers_[l];
        // During a blend both states advance and fire events, and no transition is tested, so a
        // new one has to wait until the blend is over. Blend time is scaled by the animator's
        // speed: at speed 2 a blend of 0.5 s takes 0.25 s.
        if (ls.next >= 0) {
            Advance(layer, ls.state, ls.time, ls.fresh, dt);
            Advance(layer, ls.next, ls.nextTime, ls.nextFresh, dt);
            ls.blendElapsed += dt;
            if (ls.blendElapsed + kTimeSlack >= ls.blendDuration) {
                ls.state = ls.next;
                // The new state keeps the time it gained during the blend, so it neither jumps
                // back nor repeats its events.
                ls.time = ls.nextTime;
                ls.fresh = ls.nextFresh;
                ls.next = -1;
            }
            continue;
        }
        // Advance changes both the time and the fresh flag, and the exit-time test below needs
        // them as they were before this step.
        const float before = ls.time;
        const bool wasFresh = ls.fresh;
        Advance(layer, ls.state, ls.time, ls.fresh, dt);
        const AnimatorState& current = layer.states[ls.state];
        // List order is priority: the first transition that passes is taken and ends the search.
        for (const AnimatorTransition& t : layer.transitions) {
            // A negative source means any state. Such a transition back into the current state
            // needs canTransitionToSelf, or a condition that stays true would restart the state
            // every frame.
            if (t.from >= 0 && t.from != ls.state) continue;
            if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
            // In a looping state an exit time below 1 is a moment in each pass: 0.75 is met when
            // going from 1.7 to 1.8, and if the conditions fail then, the next chance is at 2.75.
            // Otherwise it is a threshold that stays met once reached, so 2 in a looping state
            // means after two full passes.
            if (t.hasExitTime && !(current.loop && t.exitTime < 1
                                       ? Crossed(t.exitTime, before, ls.time, wasFresh, true)
                                       : ls.time + kTimeSlack >= t.exitTime))
                continue;
            if (!ConditionsHold(t)) continue;
            // A trigger is used up by the transition it fires.
            for (const AnimatorCondition& cond : t.conditions)
                if (cond.mode == ConditionMode::Trigger) values_[cond.parameter].b = false;
            // Without a duration the new state replaces the old one within this step, before the
            // pose is applied. With one, both are kept and the blend starts to move on the next
            // Evaluate.
            if (t.duration <= 0) {
                Enter(ls, t.to, t.offset);
            } else {
                ls.next = t.to;
                ls.nextTime = t.offset;
                ls.nextFresh = true;
                ls.blendElapsed = 0;
                ls.blendDuration = t.duration;
            }
            break;
        }
    }
    // The pose comes before the event calls, so receivers run once all layers have finished their
    // step and may call Play or set parameters without disturbing the loop above.
    ApplyPose();
    if (pendingEvents_.empty()) return;
    // Calls by name, as a button would make them, to every component of this
    // object that has the method.
    const std::vector<const AnimationEvent*> events = std::move(pendingEvents_);
    // The events now live in a local list, so a receiver that evaluates this animator again cannot
    // change it during the loop.
    pendingEvents_.clear();
    for (const AnimationEvent* e : events) {
        const data::ArgValue arg = ToArg(e->argument);
        std::vector<data::ArgValue> args;
        if (!std::holds_alternative<std::monostate>(arg)) args.push_back(arg);
        bool received = false;
        // A call may destroy components or alter the object's list, so the targets are collected
        // first as references and each is checked before its turn.
        std::vector<Ref<Component>> targets;
        for (const auto& comp : gameObject().components()) targets.emplace_back(comp.get());
        for (const Ref<Component>& target : targets) {
            Component* comp = target.get();
            if (!comp) continue;
            // The lookup uses the component's actual class; a class that is unregistered or lacks
            // the method is passed over quietly, and only an event nobody takes is reported.
            const data::TypeInfo* type = data::Registry::Global().Find(typeid(*comp));
            if (!type || !type->FindMethod(e->function)) continue;
            received = true;
            data::CallMethod(*comp, e->function, args);
        }
        if (!received)
            ReportOnce(
                "event " + e->function,
                fmt::format("animation event '{}' has no receiver on this object", e->function));
    }
}

}  // namespace platform::animation
