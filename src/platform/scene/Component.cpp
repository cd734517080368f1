/*
 * Supplies pooled memory for components and passes their enable, routine and invoke calls on to
 * the World. Blocks come from per-size free lists, and go back to the same list on delete. The
 * forwarding methods rely on the owner and world pointers that GameObject::AddComponent sets, so
 * they must not be called from a component's constructor.
 */
#include "platform/scene/Component.h"

#include <mutex>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/util/Demangle.h"

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;  // the sanitizers watch each allocation on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Free lists by size (16-byte steps up to 1 KiB), refilled from 64 KiB slabs.
// Slabs are never given back: a scene's components are soon replaced by the
// next scene's of the same sizes. Any thread may build a scene, hence the lock.
class ComponentPool {
public:
    void* Allocate(std::size_t size) {
        // Rounds up to whole 16-byte steps: 40 bytes fall in class 3, which hands out 48. From
        // 1009 bytes on the class would be 64, past the last list, so the request goes to the
        // heap.
        const std::size_t cls = (size + kStep - 1) / kStep;
        if (cls >= kClasses) return ::operator new(size);
        std::lock_guard lock(mutex_);
        Free*& head = free_[cls];
        if (!head) Refill(cls);
        Free* f = head;
        head = f->next;
        return f;
    }
    void Release(void* p, std::size_t size) noexcept {
        const std::size_t cls = (size + kStep - 1) / kStep;
        // Must be the same test as in Allocate, so that a heap block never enters a free list and
        // a pooled one never reaches the heap's delete.
        if (cls >= kClasses) return ::operator delete(p);
        std::lock_guard lock(mutex_);
        auto* f = static_cast<Free*>(p);
        f->next = free_[cls];
        free_[cls] = f;
    }

private:
    static constexpr std::size_t kStep = 16, kClasses = 64, kSlab = 64 * 1024;
    // The link is stored inside the free block itself, so releasing a block overwrites its first
    // bytes.
    struct Free {
        Free* next;
    };
    // Called with mutex_ held. Blocks of 48 bytes give 1365 to a slab, and the 16 bytes left over
    // stay unused.
    void Refill(std::size_t cls) {
        const std::size_t size = cls * kStep;
        auto* slab = static_cast<unsigned char*>(::operator new(kSlab));
        // Pushed from the end, so the slab is handed out in address order.
        for (std::size_t n = kSlab / size; n-- > 0;) {
            auto* f = reinterpret_cast<Free*>(slab + n * size);
            f->next = free_[cls];
            free_[cls] = f;
        }
    }
    std::mutex mutex_;
    Free* free_[kClasses] = {};
};

ComponentPool& Pool() {
    static ComponentPool* pool = new ComponentPool;  // outlives every static World
    return *pool;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!kPooled) return ::operator new(size);
    return Pool().Allocate(size);
}

// The virtual destructor makes the size that of the concrete type, even when deleting through a
// Component pointer, so the block finds its way back to the right list.
void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled) return ::operator delete(p);
    Pool().Release(p, size);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Set before the World is told, so isActiveAndEnabled() already gives the new state during
    // that call.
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
    // The routine is filed under this component's handle, the same key StopAllRoutines uses.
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
    // typeid on the object gives the derived type, so a base pointer still reports the concrete
    // component's name.
    if (const data::TypeInfo* info = data::Registry::Global().Find(typeid(*this))) return info->name;
    return util::TypeName(typeid(*this));
}

}  // namespace platform
