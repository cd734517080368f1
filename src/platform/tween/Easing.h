#pragma once
// Easing curves: map the linear progress t of an animation (0 at the start, 1
// at the end) to the eased progress. Every curve gives 0 at t = 0 and 1 at
// t = 1; Back and Elastic overshoot in between. Shared by tweens, camera
// blends, the outline pulse and the UI helpers.
#include <array>

namespace platform::tween {

// The order is fixed: scene files may store an ease as its number.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses when nobody picks an ease.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t. t outside 0..1 is clamped; NaN gives 0.
float Evaluate(Ease ease, float t);

// "Linear", "InSine", ... (the enum's own spelling); "?" for a value out of range.
const char* EaseName(Ease ease);

}  // namespace platform::tween

// Scene files may name an ease ("ease": "InOutSine") instead of its number.
namespace platform::data {
template <class E>
struct EnumNames;
template <>
struct EnumNames<platform::tween::Ease> {
    static constexpr std::array<const char*, platform::tween::kEaseCount> names{
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
};
}  // namespace platform::data
