#pragma once
// How one field type is read from a scene file, written back, and remapped
// when Instantiate copies a tree. Facilities add their own types (clips,
// materials, sprites, events) by specialising FieldCodec<T>.
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/data/Json.h"
#include "platform/math/Math.h"
#include "platform/scene/Handle.h"
#include "platform/util/Demangle.h"

namespace platform {
class World;
class GameObject;
class Component;
}  // namespace platform

namespace platform::data {

// A field value that does not fit its type. The loader adds the file, the
// object path and the field name.
class ReadError : public std::runtime_error {
public:
    explicit ReadError(const std::string& what) : std::runtime_error(what) {}
};

// What a reference in a file points at, once every object of the file exists.
struct RefTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the id names a component
};

class ReadContext {
public:
    explicit ReadContext(World* world) : world_(world) {}
    World* world() const { return world_; }

    // Asset paths in fields are relative to this folder.
    std::filesystem::path assetsDir;

    // Records a reference to resolve after the whole file is built. `assign`
    // returns an error text, or empty when the target fits.
    void DeferRef(std::string id, std::function<std::string(const RefTarget&)> assign);

    struct Pending {
        std::string id;
        std::string where;  // "object path: field" for the error message
        std::function<std::string(const RefTarget&)> assign;
    };
    std::vector<Pending>& pending() { return pending_; }

    // Set by the loader while it reads one field, for messages.
    std::string where;

private:
    World* world_;
    std::vector<Pending> pending_;
};

// Old object/component → copy, filled by Instantiate.
struct RefRemap {
    std::unordered_map<const void*, Handled*> map;
    Handled* Find(const void* from) const {
        auto it = map.find(from);
        return it == map.end() ? nullptr : it->second;
    }
};

const char* JsonKind(const Json& j);
// The registered name of a component type, for messages.
std::string ComponentTypeName(const std::type_info& type);

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, ReadContext&) {
        if (!j.is_boolean()) throw ReadError(std::string("expected true or false, got ") + JsonKind(j));
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
    static void Remap(bool&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, ReadContext&) {
        // 3.0 is fine for an int field; 3.5 is not, nor is a number past the type's range.
        if (auto n = NumberAs<T>(j)) {
            v = *n;
            return;
        }
        if (!j.is_number() || (j.is_number_float() && j.get<double>() != std::trunc(j.get<double>())))
            throw ReadError(std::string("expected a whole number, got ") + JsonKind(j));
        throw ReadError("number out of range: expected " + NumberRangeText<T>());
    }
    static Json Write(T v) { return v; }
    static void Remap(T&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, ReadContext&) {
        if (!j.is_number()) throw ReadError(std::string("expected a number, got ") + JsonKind(j));
        auto n = NumberAs<T>(j);
        if (!n) throw ReadError("number out of range: expected " + NumberRangeText<T>());
        v = *n;
    }
    static Json Write(T v) { return v; }
    static void Remap(T&, const RefRemap&) {}
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) throw ReadError(std::string("expected a string, got ") + JsonKind(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static void Remap(std::string&, const RefRemap&) {}
};

// Enums read as their whole number, or as a name when EnumNames<E> lists them.
template <class E>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, ReadContext&) {
        if (j.is_number_integer()) {
            // A number outside the listed names is no value of the enum (and
            // loading it would be undefined for a plain enum).
            const auto n = NumberAs<int>(j);
            const auto& names = EnumNames<E>::names;
            if (!n || (!names.empty() && (*n < 0 || *n >= static_cast<int>(names.size()))))
                throw ReadError("number out of range for this choice");
            v = static_cast<E>(*n);
            return;
        }
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
            throw ReadError("unknown name '" + j.get<std::string>() + "'");
        }
        throw ReadError(std::string("expected a whole number or a name, got ") + JsonKind(j));
    }
    static Json Write(E v) { return static_cast<int>(v); }
    static void Remap(E&, const RefRemap&) {}
};

// Fixed-size number arrays: [x, y], [x, y, z], [x, y, z, w].
void ReadFloats(const Json& j, float* out, int n, const char* what);

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, ReadContext&) { ReadFloats(j, &v.x, 2, "[x, y]"); }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Remap(Vec2&, const RefRemap&) {}
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, ReadContext&) { ReadFloats(j, &v.x, 3, "[x, y, z]"); }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Remap(Vec3&, const RefRemap&) {}
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const Json& j, Vec4& v, ReadContext&) { ReadFloats(j, &v.x, 4, "[x, y, z, w]"); }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Remap(Vec4&, const RefRemap&) {}
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& j, Quat& q, ReadContext&) {
        Vec3 e;
        ReadFloats(j, &e.x, 3, "Euler degrees [x, y, z]");
        q = math::FromEuler(e);
    }
    static Json Write(const Quat& q) {
        Vec3 e = math::ToEuler(q);
        return Json::array({e.x, e.y, e.z});
    }
    static void Remap(Quat&, const RefRemap&) {}
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& c, ReadContext&);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Remap(Color&, const RefRemap&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) throw ReadError(std::string("expected a list, got ") + JsonKind(j));
        v.clear();
        // Sized first: deferred references keep pointers to the elements.
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], v[i], ctx);
            } catch (const ReadError& e) {
                throw ReadError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(FieldCodec<T>::Write(item));
        return out;
    }
    static void Remap(std::vector<T>& v, const RefRemap& map) {
        for (T& item : v) FieldCodec<T>::Remap(item, map);
    }
};

// References: {"ref": "id"} names an object or component by its id in the
// same file; null leaves the field empty.
std::string RefIdOf(const Json& j);
Json WriteRef(const Handled* target);

template <class T>
struct RefCodecBase {
    static void Read(const Json& j, Ref<T>& r, ReadContext& ctx);
    static Json Write(const Ref<T>& r);
    static void Remap(Ref<T>& r, const RefRemap& map);
};

template <class T>
struct FieldCodec<Ref<T>> : RefCodecBase<T> {};

// Plain structs inside components: give the struct
//   static void Reflect(platform::data::StructFields<S>& s) { s.Field("name", &S::name); }
template <class S>
class StructFields {
public:
    struct Entry {
        std::string name;
        std::function<void(S&, const Json&, ReadContext&)> read;
        std::function<Json(const S&)> write;
        std::function<void(S&, const RefRemap&)> remap;
    };
    template <class F>
    StructFields& Field(const char* name, F S::*member) {
        entries.push_back({name,
                           [member](S& s, const Json& j, ReadContext& c) { FieldCodec<F>::Read(j, s.*member, c); },
                           [member](const S& s) { return FieldCodec<F>::Write(s.*member); },
                           [member](S& s, const RefRemap& m) { FieldCodec<F>::Remap(s.*member, m); }});
        return *this;
    }
    std::vector<Entry> entries;
};

template <class S>
concept ReflectedStruct = requires(StructFields<S>& f) { S::Reflect(f); };

template <ReflectedStruct S>
struct FieldCodec<S> {
    static const StructFields<S>& Fields() {
        static const StructFields<S> fields = [] {
            StructFields<S> f;
            S::Reflect(f);
            return f;
        }();
        return fields;
    }
    static void Read(const Json& j, S& s, ReadContext& ctx) {
        if (!j.is_object()) throw ReadError(std::string("expected an object, got ") + JsonKind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& entries = Fields().entries;
            auto e = std::find_if(entries.begin(), entries.end(), [&](const auto& x) { return x.name == it.key(); });
            if (e == entries.end()) throw ReadError("unknown field '" + it.key() + "'");
            try {
                e->read(s, it.value(), ctx);
            } catch (const ReadError& err) {
                throw ReadError(it.key() + ": " + err.what());
            }
        }
    }
    static Json Write(const S& s) {
        Json out = Json::object();
        for (const auto& e : Fields().entries) out[e.name] = e.write(s);
        return out;
    }
    static void Remap(S& s, const RefRemap& map) {
        for (const auto& e : Fields().entries) e.remap(s, map);
    }
};

}  // namespace platform::data

#include "platform/scene/GameObject.h"

namespace platform::data {

template <class T>
void RefCodecBase<T>::Read(const Json& j, Ref<T>& r, ReadContext& ctx) {
    r = nullptr;
    if (j.is_null()) return;
    std::string id = RefIdOf(j);  // throws ReadError on a malformed reference
    Ref<T>* slot = &r;
    ctx.DeferRef(std::move(id), [slot](const RefTarget& target) -> std::string {
        if constexpr (std::is_same_v<T, GameObject>) {
            *slot = target.object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            *slot = &target.object->transform();
        } else {
            T* found = target.component ? dynamic_cast<T*>(target.component)
                                        : target.object->template GetComponent<T>();
            if (!found) return "it has no " + ComponentTypeName(typeid(T));
            *slot = found;
        }
        return {};
    });
}

template <class T>
Json RefCodecBase<T>::Write(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, Transform>) {
        return WriteRef(r.get() ? &r.get()->gameObject() : nullptr);
    } else {
        return WriteRef(r.get());
    }
}

template <class T>
void RefCodecBase<T>::Remap(Ref<T>& r, const RefRemap& map) {
    T* current = r.get();
    if (!current) return;
    if constexpr (std::is_same_v<T, Transform>) {
        if (Handled* to = map.Find(&current->gameObject()))
            r = &static_cast<GameObject*>(to)->transform();
    } else {
        if (Handled* to = map.Find(current)) r = static_cast<T*>(to);
    }
}

}  // namespace platform::data
