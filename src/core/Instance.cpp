/*
 * Claims a static reference for the first holder to wake, which scripts then reach through
 * GetInstance.
 */
#include "core/Instance.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

platform::Ref<Instance> Instance::instance;

NL_REGISTER_COMPONENT(Instance) {
    t.Field("my_AdManager", &Instance::my_AdManager);
    t.Field("ga_Manager", &Instance::ga_Manager);
    t.Field("ads_OnOff", &Instance::ads_OnOff);
}

void Instance::Awake() {
    if (instance) {
        world().Destroy(&gameObject());
        // Leaves before the assignment below, so the static keeps pointing at the first holder.
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

Instance* Instance::GetInstance() {
    return instance.get();
}

void Instance::ResetProcessState() {
    // Drops only the reference, letting the next Awake claim it.
    instance = nullptr;
}
