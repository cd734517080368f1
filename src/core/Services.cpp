/*
 * Both lookups ask for the holder afresh on each call and cache nothing, so a result holds just
 * for the moment.
 */
#include "core/Services.h"

#include "core/Instance.h"

namespace game {

myAdManager* AdManager() {
    Instance* holder = Instance::instance.get();
    return holder ? holder->my_AdManager.get() : nullptr;
}

GA_Manager* Analytics() {
    Instance* holder = Instance::instance.get();
    return holder ? holder->ga_Manager.get() : nullptr;
}

}  // namespace game
