/*
 * Turns the describers queued by static initialisers into one table of component types, and uses
 * it to name, clone and call components whose type is known only at run time. The table is built
 * once, on the first call of Global, so a describer queued after that is not seen. Lookups for a
 * given component go by its dynamic type.
 */
#include "platform/data/Registry.h"

#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Demangle.h"

namespace platform::data {

namespace {
// A static inside a function exists from the first call on, so Enqueue works from initialisers of
// other source files, whose order is not fixed.
std::vector<Registry::Describer>& Queue() {
    static std::vector<Registry::Describer> queue;
    return queue;
}
}  // namespace

int Registry::Enqueue(Describer describe) {
    Queue().push_back(describe);
    return static_cast<int>(Queue().size());
}

const Registry& Registry::Global() {
    static const Registry registry = [] {
        Registry r;
        for (Describer describe : Queue()) {
            auto info = std::make_unique<TypeInfo>();
            describe(*info);
            // "type", "id" and "enabled" belong to the component entry itself in
            // scene files, so such fields are written in its "fields" object,
            // which no field may be named after.
            for (const auto& f : info->fields)
                if (f.name == "fields")
                    log::Error("{} registers a field named '{}', which scene files cannot set", info->name, f.name);
            // Both maps point at the heap object behind `info`, so the pointers stay valid when
            // types_ grows and when the registry is returned.
            r.byName_[info->name] = info.get();
            r.byType_[info->type] = info.get();
            r.types_.push_back(std::move(info));
        }
        return r;
    }();
    return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

std::string ComponentTypeName(const std::type_info& type) {
    if (const TypeInfo* info = Registry::Global().Find(std::type_index(type))) return info->name;
    return util::TypeName(type);
}

std::unique_ptr<Component> CloneComponent(const Component& from) {
    const TypeInfo* info = Registry::Global().Find(typeid(from));
    if (!info) return nullptr;
    std::unique_ptr<Component> to = info->create();
    // Whatever is not a registered field keeps the value create() gave it.
    for (const auto& f : info->fields) f.copy(from, *to);
    return to;
}

bool CallMethod(Component& target, std::string_view method, std::span<const ArgValue> args) {
    const TypeInfo* info = Registry::Global().Find(typeid(target));
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        log::Error("{} on '{}' has no method '{}' to call", target.typeName(), target.gameObject().name,
                   method);
        return false;
    }
    try {
        // Missing arguments reach the method as zero, false, empty or null and surplus ones are
        // ignored; only a wrong kind makes the conversion throw.
        m->call(target, args);
    } catch (const ReadError& e) {
        log::Error("{}.{} on '{}': {}", info->name, method, target.gameObject().name, e.what());
        return false;
    }
    return true;
}

}  // namespace platform::data
