#pragma once
// A light: directional (sun or moon; only its rotation matters), point (a
// lamp; position and range) or spot. Switching the component off puts it out.
#include "platform/data/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform::render {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot: metres
    float spotAngle = 30;  // spot: full cone angle in degrees
    LightShadows shadows = LightShadows::None;
};

}  // namespace platform::render

namespace platform::data {
template <>
struct EnumNames<render::LightType> {
    static constexpr std::array<const char*, 3> names{"Directional", "Point", "Spot"};
};
template <>
struct EnumNames<render::LightShadows> {
    static constexpr std::array<const char*, 3> names{"None", "Hard", "Soft"};
};
}  // namespace platform::data
