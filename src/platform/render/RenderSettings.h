#pragma once
// The look of a scene as a whole: ambient light, the sky behind everything
// and fog. One per scene, on any object; a scene without one gets the
// defaults below.
#include "platform/data/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class World;
}

namespace platform::render {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Component {
public:
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    Color skyColor{0.19f, 0.3f, 0.47f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;       // exponential modes
    float fogStartDistance = 0;     // linear mode, metres
    float fogEndDistance = 300;

    // The active settings of the open scenes: the first enabled RenderSettings
    // found, or the defaults.
    static const RenderSettings& Active(const World& world);
};

}  // namespace platform::render

namespace platform::data {
template <>
struct EnumNames<render::FogMode> {
    static constexpr std::array<const char*, 3> names{"Linear", "Exponential", "ExponentialSquared"};
};
}  // namespace platform::data
