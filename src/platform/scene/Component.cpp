#include "platform/scene/Component.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/util/Demangle.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
    World& w = world();
    if (!isActiveAndEnabled()) {
        log::Error("{} on '{}' cannot start a routine while inactive", typeName(), owner_->name);
        return 0;
    }
    return w.routines().Start(handleId(), std::move(routine), w.time);
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }
void Component::StopAllRoutines() { world().routines().StopOwnedBy(handleId()); }

void Component::Invoke(std::string_view method, float delay) {
    world().InvokeLater(*this, std::string(method), delay);
}
void Component::CancelInvoke() { world().CancelInvokes(*this); }
void Component::CancelInvoke(std::string_view method) { world().CancelInvokes(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return world().IsInvoking(*this, method); }

std::string Component::typeName() const {
    if (const data::TypeInfo* info = data::Registry::Global().Find(typeid(*this))) return info->name;
    return util::TypeName(typeid(*this));
}

}  // namespace platform
