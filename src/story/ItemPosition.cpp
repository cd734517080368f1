/*
 * Exposes the held item's position and rotation to the registry by name.
 */
#include "story/ItemPosition.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ItemPosition) {
    t.Field("position", &ItemPosition::position);
    t.Field("rotation", &ItemPosition::rotation);
}
