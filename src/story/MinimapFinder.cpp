#include "story/MinimapFinder.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(MinimapFinder) {
    t.Field("destination", &MinimapFinder::destination);
    t.Method("UpdateDestination", &MinimapFinder::UpdateDestination);
}

void MinimapFinder::Start() {
    UpdateDestination();
}

void MinimapFinder::UpdateDestination() {
    platform::GameObject* marker = world().FindWithTag("Path");
    destination = marker ? &marker->transform() : nullptr;
}
