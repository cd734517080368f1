/*
 * Activates each listed object once at start, passing over entries that do not resolve.
 */
#include "night/StartingObjects.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(StartingObjects) {
    t.Field("objects", &StartingObjects::objects);
}

void StartingObjects::Start() {
    for (const auto& object : objects)
        if (platform::GameObject* o = object.get()) o->SetActive(true);
}
