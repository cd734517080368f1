#pragma once
// Base of every behaviour. The World calls the lifecycle hooks in this order:
// Awake (once, when the object is first active), OnEnable, Start (once, before
// the first Update), then FixedUpdate / Update / LateUpdate each frame, and
// OnDisable / OnDestroy on the way out. Game components override what they need.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    // Components come from slabs of their own, packed together away from the
    // objects, so a frame's walk over the hooks reads memory in order rather
    // than one page per component.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks a type leaves alone mark themselves, so the World stops
    // calling them: most components have one of the three or none.
    virtual void FixedUpdate() { noHooks_ |= kFixedUpdateHook; }
    virtual void Update() { noHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { noHooks_ |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // Kept here, not read through the object: hooks reach the world every
    // frame, and the object's memory is a cache miss away.
    World& world() const { return *world_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;

    // Timed routines owned by this component. They stop when it is disabled,
    // its object is deactivated or destroyed, or its scene unloads.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls the registered method `method` (no arguments) after `delay`
    // seconds of game time.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // The registered type name ("GameManager"), or the C++ name when unregistered.
    std::string typeName() const;

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    unsigned char noHooks_ = 0;  // frame hooks found not overridden
    int hookIndex_[3] = {-1, -1, -1};  // slots in the World's per-hook lists
};

}  // namespace platform

#include "platform/scene/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace platform
