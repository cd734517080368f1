/*
 * Runs the listener calls that a scene file attaches to interface events, and reads, writes and
 * remaps those calls. Reading happens in two steps: ReadPersistentCalls checks the shape of the
 * JSON at once, then defers each reference until its id can be resolved, when Bind picks the
 * component or object and checks the method and its argument count. InvokePersistent later uses
 * what Bind stored, skips targets that are gone, and runs each call through Guarded so that one
 * failure does not stop the rest.
 */
#include "platform/ui/UIEvent.h"

#include <limits>
#include <set>

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"

namespace platform::ui {

// The second handler catches thrown values that do not derive from std::exception, so those do not
// escape to the control either.
void UIEventBase::Guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error("a user-interface listener failed: {}", e.what());
    } catch (...) {
        log::Error("a user-interface listener failed");
    }
}

void UIEventBase::InvokePersistent(std::span<const data::ArgValue> eventArgs) const {
    // Copied first: a call may reload the scene or rewire this very event.
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& call : calls) {
        // Arguments from the file come first and the event's own follow: args [5] on a dynamic
        // call with event value 0.5 gives (5, 0.5).
        std::vector<data::ArgValue> args = call.args;
        if (call.dynamic) args.insert(args.end(), eventArgs.begin(), eventArgs.end());
        // References are looked up just before each call, so a target destroyed by an earlier call
        // in the same list is skipped.
        if (call.targetObject) {
            GameObject* object = call.targetObject.get();
            // The flag is the first argument, whether it came from the file or, in a dynamic call,
            // from the event.
            const bool active = !args.empty() && data::ArgCast<bool>(args[0]);
            Guarded([&] { object->SetActive(active); });
        } else if (Component* target = call.target.get()) {
            Guarded([&] { data::CallMethod(*target, call.method, args); });
        }
    }
}

}  // namespace platform::ui

namespace platform::data::detail {

namespace {

// The complete set of keys a call may have; another key is an error, so a misspelt "dynamic" is
// reported rather than ignored.
const std::set<std::string> kCallKeys = {"target", "method", "args", "dynamic", "type"};

std::string ComponentList(const GameObject& object) {
    std::string out;
    for (const auto& c : object.components()) {
        if (!out.empty()) out += ", ";
        out += c->typeName();
    }
    return out.empty() ? "no components" : out;
}

// Binds one call to what its target id names, or says why it cannot.
std::string Bind(ui::PersistentCall& call, std::size_t arity, const RefTarget& target) {
    // Handled before the component search, so on an object reference without a type "SetActive"
    // means the object's own. A component's method of that name is reached by naming its type or
    // by targeting the component itself.
    if (!target.component && call.type.empty() && call.method == "SetActive") {
        if (arity != 1) return fmt::format("SetActive takes 1 argument, the call gives {}", arity);
        call.targetObject = target.object;
        return {};
    }
    Component* component = target.component;
    const TypeInfo* info = nullptr;
    if (component) {
        info = Registry::Global().Find(typeid(*component));
        // Compares the registered name of the component's actual class, so naming one of its base
        // classes does not match.
        if (!call.type.empty() && (!info || info->name != call.type))
            return fmt::format("it names a {}, not a {}", component->typeName(), call.type);
        if (!info || !info->FindMethod(call.method))
            return fmt::format("{} has no method '{}'", component->typeName(), call.method);
    } else {
        // With a type, the first component of that type is taken, and lacking the method is then
        // an error. Without one, the first component that has the method is taken. The argument
        // count plays no part in the choice: a mismatch is reported below, and later components
        // are not tried. Components of unregistered types are passed over.
        for (const auto& c : target.object->components()) {
            const Component& each = *c;  // typeid of a plain reference: no call inside it
            const TypeInfo* t = Registry::Global().Find(typeid(each));
            if (!t || (!call.type.empty() && t->name != call.type)) continue;
            if (call.type.empty() && !t->FindMethod(call.method)) continue;
            component = c.get();
            info = t;
            break;
        }
        if (!component && !call.type.empty())
            return fmt::format("object '{}' has no {} (it has {})", target.object->name, call.type,
                               ComponentList(*target.object));
        if (!component)
            return fmt::format("no component of object '{}' has a method '{}' (it has {})",
                               target.object->name, call.method, ComponentList(*target.object));
        if (!info->FindMethod(call.method))
            return fmt::format("{} has no method '{}'", info->name, call.method);
    }
    const MethodInfo* method = info->FindMethod(call.method);
    // The count must match exactly: one file argument plus one dynamic value needs a method that
    // takes two.
    if (method->arity != arity)
        return fmt::format("{}.{} takes {} argument(s), the call gives {}", info->name, call.method,
                           method->arity, arity);
    call.target = component;
    return {};
}

// The JSON kind picks the stored type: 1 becomes an int, while 1.0 becomes a float. An object is
// taken as a reference, and a nested list is refused.
ArgValue ReadArg(const Json& j, ui::PersistentCall& call, std::size_t index, ReadContext& ctx) {
    switch (j.type()) {
        case Json::value_t::null: return std::monostate{};
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            const auto v = j.get<long long>();
            // Large unsigned numbers are checked before the signed test: 18446744073709551615 read
            // as long long comes out as -1, which the test below would accept.
            if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                throw ReadError("whole number out of range");
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                throw ReadError("whole number out of range");
            return static_cast<int>(v);
        }
        case Json::value_t::number_float: {
            const double v = j.get<double>();
            // Checked as a double, before narrowing: 1e39 is a valid double but beyond the range
            // of float.
            if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
                throw ReadError("number out of range");
            return static_cast<float>(v);
        }
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::object: {
            std::string id = RefIdOf(j);
            ui::PersistentCall* slot = &call;
            // The argument stays a monostate until the reference is resolved; then this callback
            // fills the slot, reached through the call and index.
            ctx.DeferRef(std::move(id), [slot, index](const RefTarget& t) -> std::string {
                if (t.component) slot->args[index] = Ref<Component>(t.component);
                else slot->args[index] = Ref<GameObject>(t.object);
                return {};
            });
            return std::monostate{};
        }
        default:
            throw ReadError(std::string("an argument is a number, a string, true/false, null or a "
                                        "reference, not ") + JsonKind(j));
    }
}

}  // namespace

// The caller must not add or remove elements of `calls` before the deferred references have run,
// as they write through pointers to those elements. Nested errors gain their position on the way
// out, as in "call 2: argument 0: number out of range".
void ReadPersistentCalls(const Json& j, std::vector<ui::PersistentCall>& calls, std::size_t eventArgs,
                         ReadContext& ctx) {
    if (!j.is_array()) throw ReadError(std::string("expected a list of calls, got ") + JsonKind(j));
    calls.clear();
    // Sized first: the deferred checks keep pointers to the elements.
    calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        ui::PersistentCall& call = calls[i];
        try {
            if (!c.is_object()) throw ReadError(std::string("a call is an object, not ") + JsonKind(c));
            for (auto it = c.begin(); it != c.end(); ++it)
                if (!kCallKeys.count(it.key())) throw ReadError("unknown key '" + it.key() + "'");
            if (!c.contains("method") || !c["method"].is_string() || c["method"].get<std::string>().empty())
                throw ReadError("a call needs a \"method\" name");
            call.method = c["method"].get<std::string>();
            if (auto t = c.find("type"); t != c.end()) {
                if (!t->is_string()) throw ReadError("\"type\" must be a component type name");
                call.type = t->get<std::string>();
            }
            if (auto d = c.find("dynamic"); d != c.end()) {
                if (!d->is_boolean()) throw ReadError("\"dynamic\" must be true or false");
                call.dynamic = d->get<bool>();
                // Without an event value there is nothing to append, so the flag is refused here
                // instead of being silently accepted.
                if (call.dynamic && eventArgs == 0)
                    throw ReadError("this event passes no value, so a call cannot be dynamic");
            }
            if (auto a = c.find("args"); a != c.end()) {
                if (!a->is_array()) throw ReadError("\"args\" must be a list");
                // Gives each argument its slot up front, so the index a deferred reference
                // remembers already exists.
                call.args.resize(a->size());
                for (std::size_t k = 0; k < a->size(); ++k) {
                    try {
                        call.args[k] = ReadArg((*a)[k], call, k, ctx);
                    } catch (const ReadError& e) {
                        throw ReadError("argument " + std::to_string(k) + ": " + e.what());
                    }
                }
            }
            if (!c.contains("target")) throw ReadError("a call needs a \"target\" reference");
            if (c["target"].is_null()) throw ReadError("the target of a call cannot be null");
            std::string id = RefIdOf(c["target"]);
            // Computed here because Bind sees only the call and not how many values the event
            // passes: two args on a dynamic call of a one-value event make 3.
            const std::size_t arity = call.args.size() + (call.dynamic ? eventArgs : 0);
            ui::PersistentCall* slot = &call;
            ctx.DeferRef(std::move(id), [slot, arity](const RefTarget& t) { return Bind(*slot, arity, t); });
        } catch (const ReadError& e) {
            throw ReadError("call " + std::to_string(i) + ": " + e.what());
        }
    }
}

// Type, dynamic and args are left out when they hold their defaults, which is how the reader
// treats absent keys.
Json WritePersistentCalls(const std::vector<ui::PersistentCall>& calls) {
    Json out = Json::array();
    for (const ui::PersistentCall& call : calls) {
        Json c = Json::object();
        if (call.targetObject) c["target"] = WriteRef(call.targetObject.get());
        else c["target"] = WriteRef(call.target.get());
        c["method"] = call.method;
        if (!call.type.empty()) c["type"] = call.type;
        if (call.dynamic) c["dynamic"] = true;
        Json args = Json::array();
        for (const ArgValue& a : call.args) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // An empty argument is written as null, which ReadArg turns back into
                    // monostate, so argument positions survive a save and reload.
                    if constexpr (std::is_same_v<V, std::monostate>) args.push_back(nullptr);
                    else if constexpr (std::is_same_v<V, Ref<GameObject>> || std::is_same_v<V, Ref<Component>>)
                        args.push_back(WriteRef(v.get()));
                    else args.push_back(v);
                },
                a);
        }
        if (!args.empty()) c["args"] = std::move(args);
        out.push_back(std::move(c));
    }
    return out;
}

// Redirects targets and reference arguments to their counterparts in the map. A reference the map
// does not know is left alone and still points at the same object. The static_casts rely on the
// map pairing a component with a component and an object with an object.
void RemapPersistentCalls(std::vector<ui::PersistentCall>& calls, const RefRemap& map) {
    for (ui::PersistentCall& call : calls) {
        if (Component* c = call.target.get())
            if (Handled* to = map.Find(c)) call.target = static_cast<Component*>(to);
        if (GameObject* o = call.targetObject.get())
            if (Handled* to = map.Find(o)) call.targetObject = static_cast<GameObject*>(to);
        for (ArgValue& a : call.args) {
            if (auto* r = std::get_if<Ref<Component>>(&a); r && r->get())
                if (Handled* to = map.Find(r->get())) *r = static_cast<Component*>(to);
            if (auto* r = std::get_if<Ref<GameObject>>(&a); r && r->get())
                if (Handled* to = map.Find(r->get())) *r = static_cast<GameObject*>(to);
        }
    }
}

}  // namespace platform::data::detail
