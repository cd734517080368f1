/*
 * Sets the referenced rig's weight to 1 when called; without a rig the call only logs.
 */
#include "prank/RigEnable.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(RigEnable) {
    t.Field("rigEnable", &RigEnable::rigEnable);
    t.Method("RigEnableFunc", &RigEnable::RigEnableFunc);
}

void RigEnable::RigEnableFunc() {
    platform::log::Info("hello");
    if (platform::animation::Rig* rig = rigEnable.get()) rig->weight = 1;
}
