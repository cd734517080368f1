/*
 * Registers the `id` field of a machine part, nothing more.
 */
#include "night/MachineItem.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(MachineItem) {
    t.Field("id", &MachineItem::id);
}
