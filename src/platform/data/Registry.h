#pragma once
// The table of component types: each type registers its fields (read from
// scene files, copied by Instantiate) and its methods callable by name (button
// click lists, Invoke). Registration happens at start-up through
// NL_REGISTER_COMPONENT in the type's .cpp file.
//
//   NL_REGISTER_COMPONENT(GameManager) {
//       t.Field("testBool", &GameManager::testBool);
//       t.Method("GamePause", &GameManager::GamePause);
//   }
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform::data {

// One argument of a method call from data (a button's click list).
using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>,
                              Ref<Component>>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& from, Component& to)> copy;
    std::function<void(Component&, const RefRemap&)> remap;
};

struct MethodInfo {
    std::string name;
    std::size_t arity = 0;
    // Throws ReadError when an argument has the wrong kind.
    std::function<void(Component&, std::span<const ArgValue>)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // declaration order
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
T ArgCast(const ArgValue& v);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // `member` may belong to T or to one of its bases.
    template <class F, class B>
    TypeBuilder& Field(const char* name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, ReadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        f.remap = [member](Component& c, const RefRemap& map) {
            FieldCodec<F>::Remap(static_cast<T&>(c).*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class B, class... A>
    TypeBuilder& Method(const char* name, R (B::*fn)(A...)) {
        static_assert(std::is_base_of_v<B, T>);
        MethodInfo m;
        m.name = name;
        m.arity = sizeof...(A);
        m.call = [fn](Component& c, std::span<const ArgValue> args) {
            CallWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class B, class... A, std::size_t... I>
    static void CallWith(T& self, R (B::*fn)(A...), std::span<const ArgValue> args,
                         std::index_sequence<I...>) {
        static const ArgValue kNone;
        auto arg = [&](std::size_t i) -> const ArgValue& { return i < args.size() ? args[i] : kNone; };
        if constexpr (std::is_same_v<R, Routine>) {
            // A routine called by name runs as a routine of its component.
            self.StartRoutine((self.*fn)(ArgCast<std::decay_t<A>>(arg(I))...));
        } else {
            (void)(self.*fn)(ArgCast<std::decay_t<A>>(arg(I))...);
        }
    }

    TypeInfo& info_;
};

class Registry {
public:
    // Every type registered in the program. Built on first use.
    static const Registry& Global();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // Used by NL_REGISTER_COMPONENT.
    using Describer = void (*)(TypeInfo&);
    static int Enqueue(Describer describe);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Copies every registered field of `from` into a new component of the same type.
// Null for an unregistered type.
std::unique_ptr<Component> CloneComponent(const Component& from);
// Calls a registered method by name. False (and an error in the log) when the
// type has no such method or the arguments do not fit.
bool CallMethod(Component& target, std::string_view method, std::span<const ArgValue> args = {});

template <class T>
T ArgCast(const ArgValue& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        if (std::holds_alternative<std::monostate>(v)) return false;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<T>(*f);
        if (std::holds_alternative<std::monostate>(v)) return T{};
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<T>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
        if (std::holds_alternative<std::monostate>(v)) return T{};
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&v)) return T(*s);
        if (std::holds_alternative<std::monostate>(v)) return T{};
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        if (auto* o = std::get_if<Ref<GameObject>>(&v)) return o->get();
        if (auto* c = std::get_if<Ref<Component>>(&v)) return c->get() ? &c->get()->gameObject() : nullptr;
        if (std::holds_alternative<std::monostate>(v)) return nullptr;
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (auto* c = std::get_if<Ref<Component>>(&v)) return dynamic_cast<C*>(c->get());
        if (auto* o = std::get_if<Ref<GameObject>>(&v)) return o->get() ? o->get()->template GetComponent<C>() : nullptr;
        if (std::holds_alternative<std::monostate>(v)) return nullptr;
    } else {
        static_assert(sizeof(T) == 0, "unsupported argument type for a method called by name");
    }
    throw ReadError("argument of the wrong kind");
}

}  // namespace platform::data

// Use inside the type's own namespace, with its unqualified name.
#define NL_REGISTER_COMPONENT_NAMED(Type, Name)                                               \
    static void nl_describe_##Type(::platform::data::TypeBuilder<Type>& t);                   \
    [[maybe_unused]] static const int nl_registered_##Type =                                  \
        ::platform::data::Registry::Enqueue([](::platform::data::TypeInfo& info) {            \
            info.name = Name;                                                                 \
            info.type = typeid(Type);                                                         \
            info.create = [] { return std::unique_ptr<::platform::Component>(new Type()); };  \
            ::platform::data::TypeBuilder<Type> builder(info);                                \
            nl_describe_##Type(builder);                                                      \
        });                                                                                   \
    static void nl_describe_##Type([[maybe_unused]] ::platform::data::TypeBuilder<Type>& t)

#define NL_REGISTER_COMPONENT(Type) NL_REGISTER_COMPONENT_NAMED(Type, #Type)
