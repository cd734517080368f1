/*
 * Turns a controller's JSON into an AnimatorController, refusing unknown keys, wrong kinds and
 * names that lead nowhere, and reads and writes the controller field of scene files. Load reads
 * the file and hands the JSON to Parse, which takes the parameters before the layers because
 * states and transitions refer to parameters by index. Within a layer the states come before the
 * transitions for the same reason. The helpers report a problem by throwing, and Parse turns the
 * first one into an error string and a null result, so a caller gets a whole controller or none.
 * The scene codec at the end goes through AnimationSystem and raises a ReadError when that yields
 * nothing.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/scene/World.h"

namespace platform::animation {
namespace {

// Carries one problem out of the nested readers: the place in the JSON and what is wrong there. It
// has no std::exception base, so call these helpers only where Bad itself is caught, as in Parse.
struct Bad {
    std::string where, what;
};

// Since this never returns, the code after a failed check may rely on it, and ParseType and
// ParseMode can end here without a return value.
[[noreturn]] void Fail(std::string where, std::string what) {
    throw Bad{std::move(where), std::move(what)};
}

// Strict readers: a key of the wrong kind is an error, a missing one takes the default.
const data::Json* Member(const data::Json& obj, const char* key) {
    // A key whose value is null counts as present, so the readers below refuse it instead of
    // taking the default. The pointer leads into `obj` and is good only while that lives.
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// An empty string is refused even where the key is optional, so an empty result can only mean that
// the key was missing.
std::string String(const data::Json& obj, const char* key, const std::string& where,
                   bool required) {
    const data::Json* v = Member(obj, key);
    if (!v) {
        if (required) Fail(where, fmt::format("\"{}\" is missing", key));
        return {};
    }
    if (!v->is_string() || v->get<std::string>().empty())
        Fail(where + "." + key, fmt::format("expected a name, got {}", data::JsonKind(*v)));
    return v->get<std::string>();
}

// A number that NumberAs cannot give as a float is reported with the allowed range. Tighter
// limits, such as "above 0", are left to the caller.
float Number(const data::Json& obj, const char* key, const std::string& where, float fallback) {
    const data::Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number())
        Fail(where + "." + key, fmt::format("expected a number, got {}", data::JsonKind(*v)));
    const auto n = data::NumberAs<float>(*v);
    if (!n) Fail(where + "." + key, "number out of range: expected " + data::NumberRangeText<float>());
    return *n;
}

bool Bool(const data::Json& obj, const char* key, const std::string& where, bool fallback) {
    const data::Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean())
        Fail(where + "." + key, fmt::format("expected true or false, got {}", data::JsonKind(*v)));
    return v->get<bool>();
}

// Returns a reference, so the empty list for a missing key has to be static to outlive the call.
// Otherwise the result lies inside `obj`, which must stay alive while the list is used.
const data::Json& List(const data::Json& obj, const char* key, const std::string& where) {
    static const data::Json kEmpty = data::Json::array();
    const data::Json* v = Member(obj, key);
    if (!v) return kEmpty;
    if (!v->is_array())
        Fail(where + "." + key, fmt::format("expected a list, got {}", data::JsonKind(*v)));
    return *v;
}

// Run this before reading an object's members, as it is also the check that the value is an object
// at all. Refusing unlisted keys means a misspelt "duratoin" is reported instead of quietly
// leaving the duration at 1.
void OnlyKeys(const data::Json& obj, std::initializer_list<const char*> keys,
              const std::string& where) {
    if (!obj.is_object())
        Fail(where, fmt::format("expected an object, got {}", data::JsonKind(obj)));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(where, fmt::format("unknown key \"{}\"", it.key()));
    }
}

AnimatorParameterType ParseType(const std::string& s, const std::string& where) {
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    Fail(where, fmt::format("unknown parameter type \"{}\" (float, int, bool or trigger)", s));
}

// Looks up the name first and checks the parameter's type second, so an unknown mode and a
// misapplied one get different messages. "equals" on a float parameter is found in the table but
// refused; on an int it is accepted.
ConditionMode ParseMode(const std::string& s, AnimatorParameterType type,
                        const std::string& where) {
    using T = AnimatorParameterType;
    struct Entry {
        const char* name;
        ConditionMode mode;
        bool forFloat, forInt, forBool, forTrigger;
    };
    // A new mode needs a row here and a mention in the message below, which is written out by
    // hand. If it compares against a number, `needsValue` in ParseLayer must list it too.
    static constexpr Entry kModes[] = {
        {"true", ConditionMode::True, false, false, true, false},
        {"false", ConditionMode::False, false, false, true, false},
        {"greater", ConditionMode::Greater, true, true, false, false},
        {"less", ConditionMode::Less, true, true, false, false},
        {"equals", ConditionMode::Equals, false, true, false, false},
        {"notEqual", ConditionMode::NotEqual, false, true, false, false},
        {"trigger", ConditionMode::Trigger, false, false, false, true},
    };
    for (const Entry& e : kModes) {
        if (s != e.name) continue;
        const bool fits = (type == T::Float && e.forFloat) || (type == T::Int && e.forInt) ||
                          (type == T::Bool && e.forBool) || (type == T::Trigger && e.forTrigger);
        if (!fits)
            Fail(where,
                 fmt::format("mode \"{}\" does not apply to a {} parameter", s, ToString(type)));
        return e.mode;
    }
    Fail(where,
         fmt::format("unknown mode \"{}\" (true, false, greater, less, equals, notEqual, trigger)",
                     s));
}

// Searches the parameters gathered so far, so they must be complete before a layer is parsed. The
// index is what gets stored, so reordering `c.parameters` later would break it.
int ParameterIndex(const AnimatorController& c, const std::string& name, const std::string& where) {
    const int i = c.FindParameter(name);
    if (i < 0) Fail(where, fmt::format("no parameter named \"{}\"", name));
    return i;
}

// May throw with `layer` half filled, which is why Parse adds the layer to the controller only
// after this returns. `where` is the prefix for messages and grows on the way down, for example to
// layers[0].states[2].blend.x.
void ParseLayer(const data::Json& j, AnimatorController& c, AnimatorLayer& layer,
                const std::string& where) {
    OnlyKeys(j, {"name", "weight", "default", "bones", "states", "transitions"}, where);
    layer.name = String(j, "name", where, true);
    const data::Json& bones = List(j, "bones", where);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i].is_string() || bones[i].get<std::string>().empty())
            Fail(fmt::format("{}.bones[{}]", where, i), "expected a bone name");
        layer.bones.push_back(bones[i].get<std::string>());
    }
    // A weight outside 0 to 1 is pulled into range, so 1.5 counts as 1, while a value that is no
    // number still fails.
    layer.weight = std::clamp(Number(j, "weight", where, 1), 0.0f, 1.0f);
    const data::Json& states = List(j, "states", where);
    if (states.empty()) Fail(where + ".states", "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string w = fmt::format("{}.states[{}]", where, i);
        const data::Json& s = states[i];
        OnlyKeys(s, {"name", "duration", "speed", "loop", "blend", "events", "clip", "motions"}, w);
        AnimatorState state;
        state.name = String(s, "name", w, true);
        // A transition's "from" reads "any" as every state, so a state of that name could not be
        // told apart there.
        if (state.name == "any")
            Fail(w + ".name", "\"any\" stands for every state and cannot name one");
        // Each state joins the layer at the end of its own pass, so this sees only the earlier
        // ones and a match is a true duplicate.
        if (layer.FindState(state.name) >= 0)
            Fail(w + ".name", fmt::format("a second state named \"{}\"", state.name));
        state.duration = Number(s, "duration", w, 1);
        if (!(state.duration > 0)) Fail(w + ".duration", "must be above 0 seconds");
        state.speed = Number(s, "speed", w, 1);
        if (state.speed < 0) Fail(w + ".speed", "must be 0 or more");
        state.loop = Bool(s, "loop", w, false);
        if (const data::Json* b = Member(s, "blend")) {
            OnlyKeys(*b, {"x", "y"}, w + ".blend");
            // Both axes take the same steps, each storing a parameter index in its slot. "x" is
            // required once "blend" is given; "y" may be left out for a blend along one axis, and
            // blendY then keeps its initial value.
            for (auto [key, slot] :
                 {std::pair{"x", &state.blendX}, std::pair{"y", &state.blendY}}) {
                if (std::string_view(key) == "y" && !Member(*b, "y")) continue;
                const std::string name = String(*b, key, w + ".blend", true);
                *slot = ParameterIndex(c, name, w + ".blend." + key);
                if (c.parameters[*slot].type != AnimatorParameterType::Float)
                    Fail(w + ".blend." + key, fmt::format("\"{}\" is not a float parameter", name));
            }
        }
        // A lone clip is stored as a single motion at 0, 0, so both ways of writing a state end up
        // in the same list.
        if (Member(s, "clip")) state.motions.push_back({String(s, "clip", w, true), 0, 0});
        const data::Json& motions = List(s, "motions", w);
        if (!motions.empty() && !state.motions.empty())
            Fail(w, "a state has either a \"clip\" or \"motions\", not both");
        // blendX is negative until a "blend" object sets it, so this asks for the parameters even
        // when "motions" has just one entry.
        if (!motions.empty() && state.blendX < 0)
            Fail(w + ".motions", "a blend of motions needs \"blend\" parameters");
        for (std::size_t m = 0; m < motions.size(); ++m) {
            const std::string wm = fmt::format("{}.motions[{}]", w, m);
            OnlyKeys(motions[m], {"clip", "x", "y"}, wm);
            state.motions.push_back({String(motions[m], "clip", wm, true), Number(motions[m], "x", wm, 0),
                                     Number(motions[m], "y", wm, 0)});
        }
        const data::Json& events = List(s, "events", w);
        for (std::size_t e = 0; e < events.size(); ++e) {
            const std::string we = fmt::format("{}.events[{}]", w, e);
            OnlyKeys(events[e], {"time", "function", "argument"}, we);
            AnimationEvent ev;
            ev.time = Number(events[e], "time", we, 0);
            ev.function = String(events[e], "function", we, true);
            // The value is kept as JSON in whichever of the three kinds it came. Null, lists and
            // objects are refused.
            if (const data::Json* a = Member(events[e], "argument")) {
                if (!a->is_boolean() && !a->is_number() && !a->is_string())
                    Fail(we + ".argument", "expected true/false, a number or a string");
                ev.argument = *a;
            }
            state.events.push_back(std::move(ev));
        }
        layer.states.push_back(std::move(state));
    }
    // Without a "default" the first state in the file is the starting one. The name can be looked
    // up only now that the states are in place.
    layer.defaultState = 0;
    if (Member(j, "default")) {
        const std::string name = String(j, "default", where, true);
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0)
            Fail(where + ".default", fmt::format("no state named \"{}\"", name));
    }

    const data::Json& transitions = List(j, "transitions", where);
    std::vector<AnimatorTransition> any, fromState;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::string w = fmt::format("{}.transitions[{}]", where, i);
        const data::Json& t = transitions[i];
        OnlyKeys(
            t,
            {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
            w);
        AnimatorTransition tr;
        const std::string from = String(t, "from", w, true);
        // -1 marks a transition from any state, but FindState also returns -1 for an unknown name,
        // so the next test goes back to the text to tell the two apart.
        tr.from = from == "any" ? -1 : layer.FindState(from);
        if (from != "any" && tr.from < 0)
            Fail(w + ".from", fmt::format("no state named \"{}\"", from));
        const std::string to = String(t, "to", w, true);
        tr.to = layer.FindState(to);
        if (tr.to < 0) Fail(w + ".to", fmt::format("no state named \"{}\"", to));
        if (const data::Json* e = Member(t, "exitTime")) {
            // An explicit null means no exit time, as if the key were missing; elsewhere in a
            // controller null is an error.
            if (!e->is_null()) {
                tr.hasExitTime = true;
                tr.exitTime = Number(t, "exitTime", w, 1);
                if (tr.exitTime < 0) Fail(w + ".exitTime", "must be 0 or more");
            }
        }
        tr.duration = Number(t, "duration", w, 0);
        if (tr.duration < 0) Fail(w + ".duration", "must be 0 or more seconds");
        // The offset is clamped, so 1.2 becomes 1, whereas a negative duration above is an error.
        tr.offset = std::clamp(Number(t, "offset", w, 0), 0.0f, 1.0f);
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", w, false);
        const data::Json& conditions = List(t, "conditions", w);
        for (std::size_t k = 0; k < conditions.size(); ++k) {
            const std::string wc = fmt::format("{}.conditions[{}]", w, k);
            OnlyKeys(conditions[k], {"param", "mode", "value"}, wc);
            AnimatorCondition cond;
            cond.parameter =
                ParameterIndex(c, String(conditions[k], "param", wc, true), wc + ".param");
            const AnimatorParameterType type = c.parameters[cond.parameter].type;
            // A missing mode means "trigger" for a trigger and "true" for the rest. An int or
            // float parameter therefore has to name its mode, because ParseMode refuses "true" for
            // it.
            const std::string mode =
                Member(conditions[k], "mode")
                    ? String(conditions[k], "mode", wc, true)
                    : (type == AnimatorParameterType::Trigger ? "trigger" : "true");
            cond.mode = ParseMode(mode, type, wc + ".mode");
            const bool needsValue =
                cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual;
            if (needsValue && !Member(conditions[k], "value"))
                Fail(wc, fmt::format("mode \"{}\" needs a \"value\"", mode));
            // Modes that compare with nothing get 0 here, but a "value" given to them must still
            // be a number.
            cond.threshold = Number(conditions[k], "value", wc, 0);
            tr.conditions.push_back(cond);
        }
        // Neither a condition nor an exit time would fire at once, every frame.
        if (tr.conditions.empty() && !tr.hasExitTime)
            Fail(w, "a transition needs conditions, an exit time, or both");
        (tr.from < 0 ? any : fromState).push_back(std::move(tr));
    }
    // Transitions from any state go in front of the others, and each group keeps its file order. A
    // file listing idle to walk, any to hit, walk to idle yields any to hit, idle to walk, walk to
    // idle.
    layer.transitions = std::move(any);
    layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
}

}  // namespace

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // when a new type is not handled.
    return "?";
}

// Gives the index of the first exact match, or -1. Transitions and defaultState store such
// indices, so the order of `states` must not change once they are set.
int AnimatorLayer::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Works like FindState: the first exact match, or -1 when there is none.
int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// `error` is written only on failure, so test the returned pointer and not the string. A message
// reads like "page.json: layers[0].states[2].duration: must be above 0 seconds".
std::shared_ptr<AnimatorController> AnimatorController::Parse(const data::Json& json,
                                                              const std::string& file,
                                                              std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        OnlyKeys(json, {"parameters", "layers"}, "controller");
        const data::Json& params = List(json, "parameters", "controller");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string w = fmt::format("parameters[{}]", i);
            OnlyKeys(params[i], {"name", "type", "default"}, w);
            AnimatorParameter p;
            p.name = String(params[i], "name", w, true);
            if (c->FindParameter(p.name) >= 0)
                Fail(w + ".name", fmt::format("a second parameter named \"{}\"", p.name));
            p.type = ParseType(String(params[i], "type", w, true), w + ".type");
            switch (p.type) {
                case AnimatorParameterType::Float:
                    p.defaultFloat = Number(params[i], "default", w, 0);
                    break;
                case AnimatorParameterType::Int: {
                    const float v = Number(params[i], "default", w, 0);
                    const auto n = data::NumberAs<int>(data::Json(v));
                    // This test comes before the range test so that 2.5 is reported as not whole,
                    // whatever the conversion made of it. `n` is read only after both have passed.
                    if (v != std::floor(v)) Fail(w + ".default", "expected a whole number");
                    if (!n) Fail(w + ".default", "number out of range: expected " + data::NumberRangeText<int>());
                    p.defaultInt = *n;
                    break;
                }
                case AnimatorParameterType::Bool:
                    p.defaultBool = Bool(params[i], "default", w, false);
                    break;
                case AnimatorParameterType::Trigger:
                    // The key's mere presence is an error, even with false or null as its value.
                    if (Member(params[i], "default"))
                        Fail(w + ".default", "a trigger has no default");
                    break;
            }
            c->parameters.push_back(std::move(p));
        }
        const data::Json& layers = List(json, "layers", "controller");
        if (layers.empty()) Fail("layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i) {
            AnimatorLayer layer;
            ParseLayer(layers[i], *c, layer, fmt::format("layers[{}]", i));
            c->layers.push_back(std::move(layer));
        }
    } catch (const Bad& bad) {
        error = fmt::format("{}: {}: {}", file, bad.where, bad.what);
        return nullptr;
    } catch (const data::Json::exception& e) {
        // Errors raised by the JSON library itself end the same way, but without a place in the
        // document.
        error = fmt::format("{}: {}", file, e.what());
        return nullptr;
    }
    c->path = file;
    return c;
}

// Returns null when the file cannot be read as JSON or Parse refuses its content; `error` is
// handed to both steps.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                             std::string& error) {
    auto json = data::ParseJsonFile(file, error);
    if (!json) return nullptr;
    return Parse(*json, file.string(), error);
}

}  // namespace platform::animation

namespace platform::data {

// Clears `v` first, so it is null both for a JSON null, which means no controller, and after a
// throw.
void FieldCodec<animation::AnimatorControllerPtr>::Read(const Json& j,
                                                        animation::AnimatorControllerPtr& v,
                                                        ReadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string() || j.get<std::string>().empty())
        throw ReadError(std::string("expected the path of a controller file, got ") + JsonKind(j));
    const std::string rel = j.get<std::string>();
    // The context's own assets folder wins; the world's is used only when that is empty and there
    // is a world.
    std::filesystem::path assets = ctx.assetsDir;
    if (assets.empty() && ctx.world()) assets = ctx.world()->assetsDir();
    std::string error;
    // With a world the load goes through that world's AnimationSystem. Without one there is no
    // such object to ask, so the static reader does the work.
    v = ctx.world()
            ? ctx.world()->Facility<animation::AnimationSystem>().LoadController(assets, rel, error)
            : animation::AnimationSystem::ReadController(assets, rel, error);
    if (!v) throw ReadError(error);
}

// Writes only the stored path, so changes made to the controller in memory are not saved with the
// scene.
Json FieldCodec<animation::AnimatorControllerPtr>::Write(
    const animation::AnimatorControllerPtr& v) {
    return v ? Json(v->path) : Json(nullptr);
}

}  // namespace platform::data
