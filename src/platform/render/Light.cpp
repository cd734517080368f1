#include "platform/render/Light.h"

#include "platform/data/Registry.h"

namespace platform::render {

NL_REGISTER_COMPONENT(Light) {
    t.Field("lightType", &Light::type);  // "type" names the component in scene files
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
}

}  // namespace platform::render
