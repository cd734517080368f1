/*
 * Schedules the removal of its own object once, at Start, destroyTime seconds ahead.
 */
#include "prank/TeaserDestroy.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(TeaserDestroy) {
    t.Field("destroyTime", &TeaserDestroy::destroyTime);
}

void TeaserDestroy::Start() {
    world().Destroy(&gameObject(), destroyTime);
}
