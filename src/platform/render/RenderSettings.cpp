/*
 * Picks the settings that apply to a world, falling back to one shared default object, and
 * registers each field of the component by name.
 */
#include "platform/render/RenderSettings.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace platform::render {

const RenderSettings& RenderSettings::Active(const World& world) {
    // Belongs to no object, so a caller may read its fields but must not ask it for gameObject(),
    // transform() or world().
    static const RenderSettings defaults;
    for (RenderSettings* s : world.FindObjectsOfType<RenderSettings>())
        if (s->enabled()) return *s;
    return defaults;
}

NL_REGISTER_COMPONENT(RenderSettings) {
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("skyColor", &RenderSettings::skyColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogMode", &RenderSettings::fogMode);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogDensity", &RenderSettings::fogDensity);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
}

}  // namespace platform::render
